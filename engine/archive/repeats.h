#pragma once
// Quick looks at how much deflate's matching would find in some data, at a
// small part of the cost of even its fastest level.
#include <cstddef>
#include <cstdint>

namespace ostrel {

// Bytes of `data` that continue a run of at least six bytes that also occurs
// earlier in `data`, found by a greedy scan with a small hash table; the
// count stops once it reaches `enough`. For samples of a few kilobytes.
size_t RepeatedBytes(const uint8_t* data, size_t size, size_t enough);

// Bytes of `data` in runs that also occur up to 32 KiB earlier, in `data` or
// in the `history` bytes before it in memory: repeats too far apart for a
// sample. Only places picked by the bytes before them (one in 64 on
// average, the same places in both copies of a run) are looked up, so runs
// shorter than a few hundred bytes are mostly missed. Stops at `enough`.
size_t DistantRepeats(const uint8_t* data, size_t size, size_t history, size_t enough);

}  // namespace ostrel
