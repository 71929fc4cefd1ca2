#include "engine/archive/chunk_coder.h"

#include <algorithm>

#include "engine/archive/repeats.h"
#include "engine/archive/stored_blocks.h"

namespace ostrel {
namespace {

// Repeats are looked for in this many samples of this size, spread over the
// chunk (a chunk no larger than all of them is looked at whole), and then, if
// they find none, farther apart over the whole chunk.
constexpr size_t kSamples = 4;
constexpr size_t kSampleSize = 4096;
// Matching pays when this share (in per cent) of the sampled bytes repeat...
constexpr uint64_t kRepeatPercent = 3;
// ...or when coding the bytes alone saves this share: their values are
// unevenly spread, as in sound and pictures without compression, where
// deflate's short matches find more.
constexpr uint64_t kUnevenPercent = 6;

size_t Enough(size_t size) { return (size * kRepeatPercent + 99) / 100; }

bool Repetitive(const uint8_t* data, size_t size, size_t history) {
  const bool whole = size <= kSamples * kSampleSize;
  const size_t sampled = whole ? size : kSamples * kSampleSize;
  // Text gets there within its first lines.
  const size_t enough = Enough(sampled);
  size_t repeated = 0;
  if (whole) {
    repeated = RepeatedBytes(data, size, enough);
  } else {
    for (size_t i = 0; i < kSamples && repeated < enough; ++i)
      repeated += RepeatedBytes(data + i * (size / kSamples), kSampleSize, enough - repeated);
  }
  if (repeated >= enough) return true;
  // Repeats farther apart than a sample, in data that looks random.
  return DistantRepeats(data, size, history, Enough(size)) >= Enough(size);
}

}  // namespace

ChunkCoder::ChunkCoder(int level) : level_(level) {
  if (level_ != 0) matches_ = std::make_unique<MatchCoder>(level_);
}

ChunkForm ChunkCoder::Encode(const uint8_t* data, size_t size, size_t history, bool last, ByteBuffer& out) {
  if (level_ == 0 || size == 0) return ChunkForm::kStored;
  bool match = Repetitive(data, size, history);
  if (!match) {
    literals_.Plan(data, size);
    match = literals_.Bits() * 100 < 8 * uint64_t{size} * (100 - kUnevenPercent);
  }
  const size_t start = out.size();
  if (!match) {
    // Literal blocks are stored by 32 KiB, each behind its own header: a few
    // coded ones among them may still make the chunk no shorter than stored.
    if (literals_.Encode(data, size, last, out) && out.size() - start < StoredFormSize(size)) return ChunkForm::kCoded;
    out.Resize(start);
    return ChunkForm::kStored;
  }
  matches_->Encode(data, size, history, last, out);
  // Matching that found too little to pay for its codes.
  if (out.size() - start < StoredFormSize(size)) return ChunkForm::kCoded;
  out.Resize(start);
  return ChunkForm::kStored;
}

}  // namespace ostrel
