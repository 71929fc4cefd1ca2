#include "engine/archive/match_coder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "engine/archive/deflate_block.h"
#include "engine/archive/huffman.h"
#include "engine/archive/input.h"

namespace ostrel {
namespace {

using namespace deflate;

constexpr unsigned kHashBits = 15;
constexpr unsigned kHash3Bits = 16;
constexpr uint32_t kWindow = 32768;
// The farthest a match reaches: one less than the window, so that the chain
// slot of the oldest candidate has not been taken by a newer position.
constexpr uint32_t kMaxDistance = kWindow - 1;
// Three-byte matches farther back than this cost more than their literals.
constexpr unsigned kTooFar = 4096;
// Symbols per block: enough for the codes' cost to spread, few enough for
// them to follow changes in the data.
constexpr size_t kBlockSymbols = 16383;

static_assert(std::endian::native == std::endian::little, "the first bytes are the low ones");

uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

uint32_t Hash4(uint32_t word) { return (word * 0x9E3779B1u) >> (32 - kHashBits); }
uint32_t Hash3(uint32_t word) { return ((word & 0xFFFFFF) * 0x9E3779B1u) >> (32 - kHash3Bits); }

// The length of the common run of `a` and `b`, knowing that it is at least
// `length`, up to `max`.
unsigned Extend(const uint8_t* a, const uint8_t* b, unsigned length, unsigned max) {
  while (length + 8 <= max) {
    const uint64_t diff = Load64(a + length) ^ Load64(b + length);
    if (diff) return length + (std::countr_zero(diff) >> 3);
    length += 8;
  }
  while (length < max && a[length] == b[length]) ++length;
  return length;
}

struct FixedCodes {
  uint8_t litLenLengths[288];
  uint16_t litLen[288];
  uint8_t distanceLengths[30];
  uint16_t distance[30];
  FixedCodes() {
    for (unsigned s = 0; s < 288; ++s) litLenLengths[s] = FixedLitLenLength(s);
    huffman::Codes(litLenLengths, 288, litLen);
    std::fill(distanceLengths, distanceLengths + 30, kFixedDistanceLength);
    huffman::Codes(distanceLengths, 30, distance);
  }
};

const FixedCodes kFixed;

// zlib's levels: good, lazy, nice, chain.
constexpr uint16_t kLevels[10][4] = {{0, 0, 0, 0},      {4, 4, 8, 4},       {4, 5, 16, 8},      {4, 6, 32, 32},
                                     {4, 4, 16, 16},    {8, 16, 32, 32},    {8, 16, 128, 128},  {8, 32, 128, 256},
                                     {32, 128, 258, 1024}, {32, 258, 258, 4096}};

}  // namespace

MatchCoder::MatchCoder(int level)
    : level_{kLevels[level][0], kLevels[level][1], kLevels[level][2], kLevels[level][3], level >= 4, level >= 8},
      head_(size_t{1} << kHashBits),
      head3_(size_t{1} << kHash3Bits),
      prev_(kWindow),
      symbols_(kBlockSymbols) {
  if (level < 1 || level > 9) throw ArchiveError("compression level out of range");
}

void MatchCoder::Insert(size_t p) {
  const uint32_t word = Load32(buffer_ + p);
  uint32_t& head = head_[Hash4(word)];
  prev_[p & (kWindow - 1)] = head;
  head = base_ + static_cast<uint32_t>(p);
  head3_[Hash3(word)] = base_ + static_cast<uint32_t>(p);
}

// The longest match at `p` that is longer than `better` (0 when there is
// none), looking at up to `chain` candidates; enters `p` in the tables.
unsigned MatchCoder::Find(size_t p, unsigned better, unsigned chain, unsigned& distance) {
  const uint8_t* here = buffer_ + p;
  const uint32_t now = base_ + static_cast<uint32_t>(p);
  const uint32_t word = Load32(here);
  uint32_t& head = head_[Hash4(word)];
  uint32_t& head3 = head3_[Hash3(word)];
  uint32_t candidate = head;
  const uint32_t candidate3 = head3;
  prev_[p & (kWindow - 1)] = head;
  head = now;
  head3 = now;

  const unsigned max = static_cast<unsigned>(std::min<size_t>(kMaxMatch, end_ - p));
  if (better >= max) return 0;
  const uint32_t oldest = p > kMaxDistance ? now - kMaxDistance : base_;
  const unsigned nice = std::min<unsigned>(level_.nice, max);
  unsigned best = better;
  for (; candidate >= oldest && chain > 0; --chain) {
    const uint8_t* match = buffer_ + (candidate - base_);
    // The byte that would make it longer first: most candidates fail there.
    if (match[best] == here[best] && Load32(match) == word) {
      const unsigned length = Extend(match, here, 4, max);
      if (length > best) {
        best = length;
        distance = now - candidate;
        if (length >= nice) break;
      }
    }
    candidate = prev_[(candidate - base_) & (kWindow - 1)];
  }
  if (best < kMinMatch && candidate3 >= oldest && now - candidate3 <= kTooFar &&
      ((Load32(buffer_ + (candidate3 - base_)) ^ word) & 0xFFFFFF) == 0) {
    best = kMinMatch;
    distance = now - candidate3;
  }
  return best > better && best >= kMinMatch ? best : 0;
}

void MatchCoder::Literal(uint8_t byte) {
  symbols_[symbolCount_++] = Symbol{0, byte};
  litLenFreq_[byte]++;
  ++covered_;
  if (symbolCount_ == kBlockSymbols) FlushBlock(false);
}

void MatchCoder::Match(unsigned length, unsigned distance) {
  symbols_[symbolCount_++] = Symbol{static_cast<uint16_t>(distance), static_cast<uint16_t>(length)};
  const unsigned ls = LengthSymbol(length);
  const unsigned ds = DistanceSymbol(distance);
  litLenFreq_[257 + ls]++;
  distanceFreq_[ds]++;
  extraBits_ += kLengthExtra[ls] + kDistanceExtra[ds];
  covered_ += length;
  if (symbolCount_ == kBlockSymbols) FlushBlock(false);
}

void MatchCoder::FlushBlock(bool final) {
  if (overrun_) {
    StartBlock();
    return;
  }
  BitWriter& out = *out_;
  litLenFreq_[kEndOfBlock] = 1;
  uint8_t litLenLengths[kLitLenSymbols], distanceLengths[kDistanceSymbols];
  huffman::CodeLengths(litLenFreq_, kLitLenSymbols, 15, litLenLengths);
  huffman::CodeLengths(distanceFreq_, kDistanceSymbols, 15, distanceLengths);
  size_t litLenCount = kLitLenSymbols, distanceCount = kDistanceSymbols;
  while (litLenCount > 257 && litLenLengths[litLenCount - 1] == 0) --litLenCount;
  while (distanceCount > 1 && distanceLengths[distanceCount - 1] == 0) --distanceCount;
  CodeHeader header;
  PlanHeader(litLenLengths, litLenCount, distanceLengths, distanceCount, header);

  uint64_t dynamicBits = header.bits + extraBits_, fixedBits = 3 + extraBits_;
  for (size_t s = 0; s < kLitLenSymbols; ++s) {
    dynamicBits += uint64_t{litLenFreq_[s]} * litLenLengths[s];
    fixedBits += uint64_t{litLenFreq_[s]} * kFixed.litLenLengths[s];
  }
  for (size_t s = 0; s < kDistanceSymbols; ++s) {
    dynamicBits += uint64_t{distanceFreq_[s]} * distanceLengths[s];
    fixedBits += uint64_t{distanceFreq_[s]} * kFixed.distanceLengths[s];
  }
  const size_t bytes = covered_ - blockStart_;
  uint64_t storedBits = 0;
  for (size_t at = 0, position = out.BitPosition(); at < bytes || at == 0;) {
    const size_t n = std::min<size_t>(65535, bytes - at);
    storedBits += StoredBits(position + storedBits, n);
    at += n;
    if (n == 0) break;
  }

  const bool stored = storedBits <= dynamicBits && storedBits <= fixedBits;
  // A block past the buffer's end: the chunk is stored whole instead.
  if (!out.Fits(stored ? storedBits : std::min(dynamicBits, fixedBits))) {
    overrun_ = true;
    StartBlock();
    return;
  }
  if (stored) {
    const uint8_t* data = buffer_ + blockStart_;
    size_t at = 0;
    do {
      const size_t n = std::min<size_t>(65535, bytes - at);
      WriteStored(out, data + at, n, final && at + n == bytes);
      at += n;
    } while (at < bytes);
  } else {
    const bool fixed = fixedBits <= dynamicBits;
    uint16_t dynamicLitLen[kLitLenSymbols], dynamicDistance[kDistanceSymbols];
    const uint8_t* ll = fixed ? kFixed.litLenLengths : litLenLengths;
    const uint8_t* dl = fixed ? kFixed.distanceLengths : distanceLengths;
    const uint16_t* lc = kFixed.litLen;
    const uint16_t* dc = kFixed.distance;
    if (fixed) {
      out.Put(final ? 1 : 0, 1);
      out.Put(1, 2);
    } else {
      huffman::Codes(litLenLengths, kLitLenSymbols, dynamicLitLen);
      huffman::Codes(distanceLengths, kDistanceSymbols, dynamicDistance);
      lc = dynamicLitLen;
      dc = dynamicDistance;
      WriteHeader(out, header, final);
    }
    for (size_t i = 0; i < symbolCount_; ++i) {
      const Symbol s = symbols_[i];
      if (s.distance == 0) {
        out.Put(lc[s.value], ll[s.value]);
        continue;
      }
      const unsigned ls = LengthSymbol(s.value);
      out.Put(lc[257 + ls], ll[257 + ls]);
      if (kLengthExtra[ls]) out.Put(s.value - kLengthBase[ls], kLengthExtra[ls]);
      const unsigned ds = DistanceSymbol(s.distance);
      out.Put(dc[ds], dl[ds]);
      if (kDistanceExtra[ds]) out.Put(s.distance - kDistanceBase[ds], kDistanceExtra[ds]);
    }
    out.Put(lc[kEndOfBlock], ll[kEndOfBlock]);
  }
  StartBlock();
}

void MatchCoder::StartBlock() {
  symbolCount_ = 0;
  std::fill(std::begin(litLenFreq_), std::end(litLenFreq_), 0);
  std::fill(std::begin(distanceFreq_), std::end(distanceFreq_), 0);
  extraBits_ = 0;
  blockStart_ = covered_;
}

void MatchCoder::Encode(const uint8_t* data, size_t size, size_t history, bool last, ByteBuffer& out) {
  const size_t start = out.size();
  Code(data, size, history, last, level_.lazyParse, out);
  if (!level_.tryGreedy) return;
  // The best levels also parse greedily, with the same effort, and keep the
  // shorter: on some data (lines that differ in a number) the lazy parse
  // loses to it, and a higher level must not lose to a lower one.
  Code(data, size, history, last, false, greedy_);
  if (greedy_.size() < out.size() - start) {
    out.Resize(start + greedy_.size());
    std::memcpy(out.data() + start, greedy_.data(), greedy_.size());
  }
  greedy_.Clear();
}

void MatchCoder::Code(const uint8_t* data, size_t size, size_t history, bool last, bool lazy, ByteBuffer& out) {
  const size_t kept = std::min<size_t>(history, kWindow);
  buffer_ = data - kept;
  end_ = kept + size;
  // Positions grow from chunk to chunk; before they would wrap, the tables
  // start afresh (which finds the same matches: older entries never count).
  if (base_ > std::numeric_limits<uint32_t>::max() - end_ - 1) {
    std::fill(head_.begin(), head_.end(), 0);
    std::fill(head3_.begin(), head3_.end(), 0);
    std::fill(prev_.begin(), prev_.end(), 0);
    base_ = 1;
  }
  // A block is flushed every kBlockSymbols symbols, each covering a byte at least.
  const size_t start = out.size();
  const size_t capacity = CodedBound(size, size / kBlockSymbols + 1);
  out.Resize(start + capacity);
  BitWriter bits(out.data() + start, capacity);
  out_ = &bits;
  overrun_ = false;
  covered_ = kept;
  StartBlock();

  for (size_t p = 0; p < kept && p + 4 <= end_; ++p) Insert(p);
  if (lazy) {
    ParseLazy(kept);
  } else {
    ParseGreedy(kept);
  }
  FlushBlock(last);
  // An empty stored block brings a piece that ends mid-byte to the boundary.
  if (!overrun_ && !last && bits.BitPosition() % 8) {
    if (bits.Fits(StoredBits(bits.BitPosition(), 0))) {
      WriteStored(bits, nullptr, 0, false);
    } else {
      overrun_ = true;
    }
  }
  if (overrun_) {
    bits = BitWriter(out.data() + start, capacity);
    size_t at = 0;
    do {
      const size_t n = std::min<size_t>(65535, size - at);
      WriteStored(bits, data + at, n, last && at + n == size);
      at += n;
    } while (at < size);
  }
  bits.AlignToByte();
  out.Resize(start + bits.Size());
  base_ += static_cast<uint32_t>(end_) + 1;
  out_ = nullptr;
}

void MatchCoder::ParseGreedy(size_t p) {
  while (p < end_) {
    unsigned distance = 0;
    const unsigned length = p + 4 <= end_ ? Find(p, kMinMatch - 1, level_.chain, distance) : 0;
    if (length == 0) {
      Literal(buffer_[p++]);
      continue;
    }
    Match(length, distance);
    if (length <= level_.lazy) {
      for (size_t q = p + 1; q < p + length && q + 4 <= end_; ++q) Insert(q);
    }
    p += length;
  }
}

// A match found at p - 1 waits for the search at p: a longer one there makes
// the byte at p - 1 a literal.
void MatchCoder::ParseLazy(size_t p) {
  unsigned waiting = 0, waitingDistance = 0;
  bool pending = false;  // the byte at p - 1 is not yet coded
  while (p < end_) {
    unsigned length = 0, distance = 0;
    if (p + 4 <= end_) {
      if (waiting < level_.lazy) {
        const unsigned chain = waiting >= level_.good ? level_.chain >> 2 : level_.chain;
        length = Find(p, std::max(waiting, kMinMatch - 1), chain, distance);
        if (length == kMinMatch && distance > kTooFar) length = 0;
      } else {
        Insert(p);
      }
    }
    if (waiting >= kMinMatch && length == 0) {
      Match(waiting, waitingDistance);
      const size_t stop = p - 1 + waiting;
      for (size_t q = p + 1; q < stop && q + 4 <= end_; ++q) Insert(q);
      p = stop;
      waiting = 0;
      pending = false;
      continue;
    }
    if (pending) Literal(buffer_[p - 1]);
    pending = true;
    waiting = length;
    waitingDistance = distance;
    ++p;
  }
  if (pending) Literal(buffer_[p - 1]);
}

}  // namespace ostrel
