#pragma once
// The parts of deflate blocks (RFC 1951) that the coders share: the length
// and distance symbols, the fixed codes, the header that sends a block's own
// codes, and stored blocks inside a bit stream.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/archive/bit_writer.h"

namespace ostrel::deflate {

inline constexpr size_t kLitLenSymbols = 286;  // 0-255 bytes, 256 end of block, 257-285 lengths
inline constexpr size_t kDistanceSymbols = 30;
inline constexpr unsigned kEndOfBlock = 256;
inline constexpr unsigned kMinMatch = 3;
inline constexpr unsigned kMaxMatch = 258;

// The length symbol (0-28, to be added to 257) of a match length 3-258,
// and the distance symbol (0-29) of a distance 1-32768.
unsigned LengthSymbol(unsigned length);
unsigned DistanceSymbol(unsigned distance);
// Extra bits of a length or distance symbol and the value they start from.
extern const uint8_t kLengthExtra[29];
extern const uint16_t kLengthBase[29];
extern const uint8_t kDistanceExtra[30];
extern const uint16_t kDistanceBase[30];

// Code lengths of the fixed codes (block type 1).
uint8_t FixedLitLenLength(unsigned symbol);
inline constexpr uint8_t kFixedDistanceLength = 5;

// How a dynamic block (type 2) sends its codes: the code lengths, run-length
// coded, and the code-length code's own lengths.
struct CodeHeader {
  size_t litLenCount = 0;    // code lengths sent for literals and lengths (257-286)
  size_t distanceCount = 0;  // and for distances (1-30)
  std::vector<std::pair<uint8_t, uint8_t>> runs;  // (symbol 0-18, its extra bits)
  uint8_t lengthLengths[19];
  uint16_t lengthCodes[19];
  unsigned lengthCount = 0;  // code-length code lengths sent (4-19)
  uint64_t bits = 0;         // the whole header, the 3-bit block header included
};

// `litLen` holds the lengths of symbols 0 to litLenCount-1, `distance` those
// of distances 0 to distanceCount-1 (unsent ones are 0).
void PlanHeader(const uint8_t* litLen, size_t litLenCount, const uint8_t* distance, size_t distanceCount,
                CodeHeader& header);
// The 3-bit block header of a dynamic block, then the code lengths.
void WriteHeader(BitWriter& out, const CodeHeader& header, bool final);

// A stored block at the writer's position: its 3-bit header, padding to the
// byte, the lengths and the bytes (at most 65,535).
void WriteStored(BitWriter& out, const uint8_t* data, size_t size, bool final);
uint64_t StoredBits(uint64_t position, size_t size);

// The buffer a coder needs for a piece of `size` bytes that it cuts into at
// most `blocks` blocks, none of which it writes longer than its bytes stored.
// Stored, a block costs 5 bytes besides its data (its 3-bit header and the
// padding reach at most one byte past the bits before, the lengths take 4)
// per 65,535 bytes it covers, and one more block's worth where the bytes
// cross 65,535 within it; a piece that does not end the stream may end with
// an empty stored block; and the writer stores whole words past its end.
inline size_t CodedBound(size_t size, size_t blocks) {
  return size + 5 * (blocks + size / 65535 + 1) + BitWriter::kSlack;
}

}  // namespace ostrel::deflate
