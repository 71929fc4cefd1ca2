#pragma once
// A quick look at how much deflate's matching would find in some data: a
// greedy scan with a small hash table finds the bytes that repeat, in runs of
// six or more, bytes seen shortly before them. It costs a small part of even
// the fastest deflate level.
#include <cstddef>
#include <cstdint>

namespace ostrel {

// Bytes of `data` that continue a run of at least six bytes that also occurs
// earlier in `data`; the count stops once it reaches `enough`.
size_t RepeatedBytes(const uint8_t* data, size_t size, size_t enough);

}  // namespace ostrel
