#include "engine/archive/literal_blocks.h"

#include <algorithm>

#include "engine/archive/bit_writer.h"
#include "engine/archive/huffman.h"

namespace ostrel {
namespace {

using BlockCode = LiteralCoder::BlockCode;
constexpr size_t kLiterals = 257;
constexpr uint64_t kStoredHeaderBits = 3 + 32;  // before and after the padding

void Count(const uint8_t* p, size_t n, uint32_t* freq) {
  // Four tables, so that runs of one byte value do not wait on one counter.
  uint32_t c[4][256] = {};
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    c[0][p[i]]++;
    c[1][p[i + 1]]++;
    c[2][p[i + 2]]++;
    c[3][p[i + 3]]++;
  }
  for (; i < n; ++i) c[0][p[i]]++;
  for (size_t v = 0; v < 256; ++v) freq[v] = c[0][v] + c[1][v] + c[2][v] + c[3][v];
}

void MakeCode(const uint8_t* data, size_t size, BlockCode& code) {
  uint32_t freq[kLiterals];
  Count(data, size, freq);
  freq[deflate::kEndOfBlock] = 1;
  code.size = size;
  huffman::CodeLengths(freq, kLiterals, 15, code.lengths);
  huffman::Codes(code.lengths, kLiterals, code.codes);
  // Two distance codes of one bit each: no block uses distances, but some
  // inflaters insist on a distance code.
  const uint8_t distances[2] = {1, 1};
  deflate::PlanHeader(code.lengths, kLiterals, distances, 2, code.header);
  uint64_t bits = code.header.bits;
  for (size_t s = 0; s < 256; ++s) bits += static_cast<uint64_t>(freq[s]) * code.lengths[s];
  code.bits = bits + code.lengths[deflate::kEndOfBlock];
}

void WriteCoded(BitWriter& out, const BlockCode& code, const uint8_t* data, bool final) {
  deflate::WriteHeader(out, code.header, final);
  uint32_t table[256];
  for (size_t s = 0; s < 256; ++s) table[s] = code.codes[s] | static_cast<uint32_t>(code.lengths[s]) << 16;
  out.PutCodes(data, code.size, table);
  out.Put(code.codes[deflate::kEndOfBlock], code.lengths[deflate::kEndOfBlock]);
}

}  // namespace

void LiteralCoder::Plan(const uint8_t* data, size_t size) {
  planned_ = (size + kBlockSize - 1) / kBlockSize;
  // Blocks are kept from chunk to chunk, with the room their runs took.
  if (blocks_.size() < planned_) blocks_.resize(planned_);
  for (size_t b = 0; b < planned_; ++b)
    MakeCode(data + b * kBlockSize, std::min(kBlockSize, size - b * kBlockSize), blocks_[b]);
}

uint64_t LiteralCoder::Bits() const {
  uint64_t bits = 0;
  for (size_t b = 0; b < planned_; ++b)
    bits += std::min(blocks_[b].bits, kStoredHeaderBits + 8 * uint64_t{blocks_[b].size});
  return bits;
}

bool LiteralCoder::Encode(const uint8_t* data, size_t size, bool last, ByteBuffer& out) const {
  const size_t start = out.size();
  const size_t capacity = deflate::CodedBound(size, planned_);
  out.Resize(start + capacity);
  BitWriter bits(out.data() + start, capacity);
  bool coded = false;
  for (size_t b = 0; b < planned_; ++b) {
    const BlockCode& code = blocks_[b];
    const uint8_t* p = data + b * kBlockSize;
    const bool final = last && b + 1 == planned_;
    const uint64_t stored = deflate::StoredBits(bits.BitPosition(), code.size);
    // A block past the buffer's end: the chunk is stored instead.
    if (!bits.Fits(std::min(code.bits, stored))) {
      out.Resize(start);
      return false;
    }
    if (code.bits < stored) {
      WriteCoded(bits, code, p, final);
      coded = true;
    } else {
      deflate::WriteStored(bits, p, code.size, final);
    }
  }
  // An empty stored block brings a piece that ends mid-byte to the boundary.
  const bool unaligned = !last && bits.BitPosition() % 8;
  if (!coded || (unaligned && !bits.Fits(deflate::StoredBits(bits.BitPosition(), 0)))) {
    out.Resize(start);
    return false;
  }
  if (unaligned) deflate::WriteStored(bits, nullptr, 0, false);
  bits.AlignToByte();
  out.Resize(start + bits.Size());
  return true;
}

}  // namespace ostrel
