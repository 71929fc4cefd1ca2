/*
 * Maps match lengths and distances to deflate symbols through lookup tables, and plans, sizes and
 * writes block headers. PlanHeader turns a block's code lengths into run-length symbols, gives
 * those a Huffman code of their own and adds up the cost in bits. WriteHeader then emits what the
 * filled CodeHeader holds, so planning must come first. StoredBits computes what WriteStored will
 * add at a given bit position, without writing.
 */
#include "engine/archive/deflate_block.h"

#include <algorithm>

#include "engine/archive/huffman.h"

namespace ostrel::deflate {
namespace {

// The order in which the code-length code's lengths are sent.
constexpr uint8_t kLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
constexpr uint8_t kRunExtra[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};

// Runs of equal lengths: 16 repeats the previous length 3-6 times, 17 and 18
// give 3-10 and 11-138 zeros.
void RunLengths(const uint8_t* lengths, size_t n, std::vector<std::pair<uint8_t, uint8_t>>& runs) {
  for (size_t i = 0; i < n;) {
    const uint8_t v = lengths[i];
    size_t run = 1;
    while (i + run < n && lengths[i + run] == v) ++run;
    i += run;
    if (v == 0) {
      // Each 18 takes up to 138 zeros: 140 zeros give (18, 127) and leave 2, too few for a 17,
      // which go out as plain zeros below.
      for (; run >= 11; run -= std::min<size_t>(run, 138))
        runs.emplace_back(18, static_cast<uint8_t>(std::min<size_t>(run, 138) - 11));
      if (run >= 3) {
        runs.emplace_back(17, static_cast<uint8_t>(run - 3));
        run = 0;
      }
    } else {
      // Symbol 16 repeats what came before it, so the value itself goes out first: eight 5s become
      // (5, 0), (16, 3) and a last (5, 0).
      runs.emplace_back(v, 0);
      --run;
      for (; run >= 3; run -= std::min<size_t>(run, 6))
        runs.emplace_back(16, static_cast<uint8_t>(std::min<size_t>(run, 6) - 3));
    }
    for (; run > 0; --run) runs.emplace_back(v, 0);
  }
}

struct SymbolTables {
  uint8_t length[kMaxMatch + 1];
  uint8_t nearDistance[256];  // distances 1-256
  uint8_t farDistance[256];   // distances 257-32768, by (distance - 1) / 128
  SymbolTables() {
    for (unsigned s = 0; s < 29; ++s) {
      const unsigned end = s + 1 < 29 ? kLengthBase[s + 1] : kMaxMatch + 1;
      for (unsigned l = kLengthBase[s]; l < end; ++l) length[l] = static_cast<uint8_t>(s);
    }
    length[kMaxMatch] = 28;
    for (unsigned s = 0; s < 30; ++s) {
      const unsigned end = s + 1 < 30 ? kDistanceBase[s + 1] : 32769;
      for (unsigned d = kDistanceBase[s]; d < end; ++d) {
        if (d <= 256) {
          nearDistance[d - 1] = static_cast<uint8_t>(s);
        } else {
          // From 257 on, each symbol's range is a multiple of 128 long, so 128 neighbours can
          // share an entry: 257-384 fall on index 2, and 385 starts index 3.
          farDistance[(d - 1) >> 7] = static_cast<uint8_t>(s);
        }
      }
    }
  }
};

// Filled at start-up from the base arrays below, which are constant-initialized and so already
// hold their values by then.
const SymbolTables kTables;

}  // namespace

const uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
const uint16_t kDistanceBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};

unsigned LengthSymbol(unsigned length) { return kTables.length[length]; }

unsigned DistanceSymbol(unsigned distance) {
  return distance <= 256 ? kTables.nearDistance[distance - 1] : kTables.farDistance[(distance - 1) >> 7];
}

uint8_t FixedLitLenLength(unsigned symbol) {
  if (symbol < 144) return 8;
  if (symbol < 256) return 9;
  if (symbol < 280) return 7;
  return 8;
}

void PlanHeader(const uint8_t* litLen, size_t litLenCount, const uint8_t* distance, size_t distanceCount,
                CodeHeader& header) {
  header.litLenCount = litLenCount;
  header.distanceCount = distanceCount;
  // Both sets are coded as one sequence, so a run may cross from the literals into the distances.
  // The counts must not exceed 286 and 30, the room there is here.
  uint8_t all[kLitLenSymbols + kDistanceSymbols];
  std::copy(litLen, litLen + litLenCount, all);
  std::copy(distance, distance + distanceCount, all + litLenCount);
  header.runs.clear();
  RunLengths(all, litLenCount + distanceCount, header.runs);

  uint32_t freq[19] = {};
  for (const auto& r : header.runs) freq[r.first]++;
  // The limit is 7 because WriteHeader sends each of these lengths in 3 bits.
  huffman::CodeLengths(freq, 19, 7, header.lengthLengths);
  huffman::Codes(header.lengthLengths, 19, header.lengthCodes);
  header.lengthCount = 19;
  // Trailing zero lengths need not be sent, but the count goes out as a 4-bit value less 4, so at
  // least 4 stay.
  while (header.lengthCount > 4 && header.lengthLengths[kLengthOrder[header.lengthCount - 1]] == 0)
    --header.lengthCount;

  uint64_t bits = 3 + 5 + 5 + 4 + 3 * header.lengthCount;
  for (const auto& r : header.runs) bits += header.lengthLengths[r.first] + kRunExtra[r.first];
  header.bits = bits;
}

void WriteHeader(BitWriter& out, const CodeHeader& header, bool final) {
  out.Put(final ? 1 : 0, 1);
  out.Put(2, 2);  // dynamic Huffman codes
  out.Put(static_cast<uint32_t>(header.litLenCount - 257), 5);
  out.Put(static_cast<uint32_t>(header.distanceCount - 1), 5);
  out.Put(header.lengthCount - 4, 4);
  for (unsigned i = 0; i < header.lengthCount; ++i) out.Put(header.lengthLengths[kLengthOrder[i]], 3);
  for (const auto& r : header.runs) {
    out.Put(header.lengthCodes[r.first], header.lengthLengths[r.first]);
    if (kRunExtra[r.first]) out.Put(r.second, kRunExtra[r.first]);
  }
}

void WriteStored(BitWriter& out, const uint8_t* data, size_t size, bool final) {
  out.Put(final ? 1 : 0, 3);
  out.AlignToByte();
  const auto len = static_cast<uint32_t>(size);
  // The length and its complement, 16 bits each: 5 gives 0xFFFA0005. A size above 65,535 would
  // spill into the complement's half.
  out.Put(len | (~len & 0xFFFF) << 16, 32);
  out.FlushBytes();
  out.Bytes(data, size);
}

uint64_t StoredBits(uint64_t position, size_t size) {
  // `position` counts bits. From 6 the header ends at 9, so 7 bits of padding follow and 10 bytes
  // cost 3 + 7 + 32 + 80 = 122. The outer % 8 makes the padding 0, not 8, when the header ends on
  // a byte.
  const uint64_t afterHeader = position + 3;
  return 3 + (8 - afterHeader % 8) % 8 + 32 + 8 * static_cast<uint64_t>(size);
}

}  // namespace ostrel::deflate
