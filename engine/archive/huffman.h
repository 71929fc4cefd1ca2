#pragma once
// Huffman codes as deflate writes them: lengths limited to a number of bits,
// canonical codes from the lengths, bit-reversed for the LSB-first stream.
#include <cstddef>
#include <cstdint>

namespace ostrel::huffman {

// Code lengths for `n` (at most 288) symbols with the frequencies `freq`,
// none longer than `limit` bits; an unused symbol gets 0. When fewer than two
// symbols are used, the used one (or symbol 0) and one more get length 1,
// since inflaters refuse a code with a single symbol.
void CodeLengths(const uint32_t* freq, size_t n, unsigned limit, uint8_t* lengths);

// The canonical code of each symbol with a non-zero length, its bits reversed.
void Codes(const uint8_t* lengths, size_t n, uint16_t* codes);

}  // namespace ostrel::huffman
