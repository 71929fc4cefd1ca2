// The engine's deflate coders, read back by zlib's inflate: every code must
// be one an inflater accepts, and chunks compressed apart must join into one
// stream that gives back the bytes.
#include <zlib.h>

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/archive/bit_writer.h"
#include "engine/archive/chunk_coder.h"
#include "engine/archive/huffman.h"
#include "engine/archive/literal_blocks.h"
#include "engine/archive/match_coder.h"
#include "engine/archive/stored_blocks.h"
#include "tests/engine/native/test_files.h"

namespace ostrel {
namespace {

using test::Compressible;
using test::Incompressible;
using test::Skewed;

// Inflates a raw deflate stream; fails the test unless it ends exactly at
// the end of `stream`.
std::string Inflate(const uint8_t* stream, size_t size, size_t expected) {
  z_stream z{};
  EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
  std::string out(expected + 1, '\0');
  z.next_in = const_cast<Bytef*>(stream);
  z.avail_in = static_cast<uInt>(size);
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&z, Z_FINISH);
  EXPECT_EQ(rc, Z_STREAM_END) << (z.msg ? z.msg : "");
  EXPECT_EQ(z.avail_in, 0u) << "bytes after the end of the stream";
  out.resize(z.total_out);
  inflateEnd(&z);
  return out;
}

std::string Inflate(const ByteBuffer& stream, size_t expected) { return Inflate(stream.data(), stream.size(), expected); }

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

std::string Zeros(size_t size) { return std::string(size, '\0'); }

// The Kraft sum of the used lengths, in units of 2^-limit: exactly 2^limit
// for a complete code, which inflaters require.
uint64_t Kraft(const std::vector<uint8_t>& lengths, unsigned limit) {
  uint64_t sum = 0;
  for (uint8_t l : lengths) {
    if (l) sum += uint64_t{1} << (limit - l);
  }
  return sum;
}

TEST(Huffman, CodesAreCompleteAndWithinTheLimit) {
  const struct {
    const char* what;
    std::vector<uint32_t> freq;
    unsigned limit;
  } cases[] = {
      {"one symbol", {0, 0, 5, 0}, 15},
      {"no symbol", {0, 0, 0}, 15},
      {"two symbols", {1, 1000000}, 15},
      // Fibonacci weights make a tree one level deeper per symbol.
      {"deep tree, 15 bits", [] {
         std::vector<uint32_t> f(30);
         f[0] = f[1] = 1;
         for (size_t i = 2; i < f.size(); ++i) f[i] = f[i - 1] + f[i - 2];
         return f;
       }(), 15},
      {"deep tree, 7 bits", {1, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610, 987, 1597, 2584, 4181}, 7},
      {"all 286 symbols, skewed", [] {
         std::vector<uint32_t> f(286);
         for (size_t i = 0; i < f.size(); ++i) f[i] = 1 + static_cast<uint32_t>((i * i * 7919) % 100000);
         return f;
       }(), 15},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> lengths(c.freq.size());
    huffman::CodeLengths(c.freq.data(), c.freq.size(), c.limit, lengths.data());
    EXPECT_EQ(Kraft(lengths, c.limit), uint64_t{1} << c.limit) << c.what;
    for (size_t s = 0; s < lengths.size(); ++s) {
      EXPECT_LE(lengths[s], c.limit) << c.what;
      if (c.freq[s]) {
        EXPECT_GT(lengths[s], 0) << c.what << ", symbol " << s;
      }
    }
  }
}

// The end the coders check before each block: the bits pending and the words
// stored past the last byte count against it.
TEST(BitWriter, FitsCountsPendingBitsAndTheSlack) {
  uint8_t buffer[16];
  BitWriter bits(buffer, sizeof buffer);
  EXPECT_TRUE(bits.Fits(64));
  EXPECT_FALSE(bits.Fits(65));
  bits.Put(1, 3);
  EXPECT_TRUE(bits.Fits(61));
  EXPECT_FALSE(bits.Fits(62));
}

TEST(MatchCoder, EveryLevelGivesBackTheBytes) {
  const struct {
    const char* what;
    std::string data;
  } inputs[] = {
      {"one byte", "x"},
      {"three bytes", "abc"},
      {"four equal bytes", "aaaa"},
      {"text", Compressible(100000)},
      {"zeros: matches of 258", Zeros(300000)},
      {"random", Incompressible(70000)},
      {"skewed", Skewed(70000)},
      // Only a copy from 32,767 bytes back can match.
      {"the farthest match", [] {
         std::string s = Incompressible(32767 + 600);
         s.replace(32767, 600, s.substr(0, 600));
         return s;
       }()},
      {"text after random", Incompressible(50000) + Compressible(50000)},
  };
  for (int level = 1; level <= 9; ++level) {
    MatchCoder coder(level);
    for (const auto& in : inputs) {
      ByteBuffer out;
      coder.Encode(Bytes(in.data), in.data.size(), 0, true, out);
      EXPECT_EQ(Inflate(out, in.data.size()), in.data) << in.what << ", level " << level;
    }
  }
}

// Higher levels are no larger on text like a report's. On other data levels
// may swap by a few bytes, as zlib's do: matching is a heuristic, and on
// numbered lines (Compressible) the lazy parse even loses to the greedy one
// of the fast levels; the best level tries both, so there it is not beaten.
TEST(MatchCoder, HigherLevelsAreNoLarger) {
  auto size = [](int level, const std::string& data) {
    MatchCoder coder(level);
    ByteBuffer out;
    coder.Encode(Bytes(data), data.size(), 0, true, out);
    return out.size();
  };
  const std::string prose = test::Prose(150000);
  EXPECT_LE(size(3, prose), size(1, prose));
  EXPECT_LE(size(6, prose), size(3, prose));
  EXPECT_LE(size(9, prose), size(6, prose));
  const std::string letter = Compressible(100000);
  for (int level = 1; level < 9; ++level) EXPECT_LE(size(9, letter), size(level, letter)) << level;
}

TEST(LiteralCoder, CodesUnevenBytesAndStoresEvenOnes) {
  LiteralCoder coder;
  const std::string skewed = Skewed(100000);
  coder.Plan(Bytes(skewed), skewed.size());
  ByteBuffer out;
  ASSERT_TRUE(coder.Encode(Bytes(skewed), skewed.size(), true, out));
  EXPECT_LT(out.size(), skewed.size() * 9 / 10);
  EXPECT_EQ(Inflate(out, skewed.size()), skewed);

  const std::string random = Incompressible(100000);
  coder.Plan(Bytes(random), random.size());
  ByteBuffer none;
  EXPECT_FALSE(coder.Encode(Bytes(random), random.size(), true, none));
  EXPECT_EQ(none.size(), 0u);

  // Coded and stored blocks in one stream.
  const std::string mixed = Skewed(40000) + Incompressible(40000) + Skewed(40000, 9);
  coder.Plan(Bytes(mixed), mixed.size());
  ByteBuffer both;
  ASSERT_TRUE(coder.Encode(Bytes(mixed), mixed.size(), true, both));
  EXPECT_EQ(Inflate(both, mixed.size()), mixed);
}

// Cuts `data` into chunks of `chunk` bytes, codes each apart with the 32 KiB
// before it as history, as the workers do, and joins them.
void Join(int level, const std::string& data, size_t chunk, ByteBuffer& stream) {
  ChunkCoder coder(level);
  for (size_t at = 0; at < data.size() || at == 0; at += chunk) {
    const size_t n = std::min(chunk, data.size() - at);
    const bool last = at + n == data.size();
    const size_t history = std::min<size_t>(at, 32 * 1024);
    ByteBuffer piece;
    if (coder.Encode(Bytes(data) + at, n, history, last, piece) == ChunkForm::kCoded) {
      EXPECT_LT(piece.size(), StoredFormSize(n));
      const size_t had = stream.size();
      stream.Resize(had + piece.size());
      std::copy(piece.data(), piece.data() + piece.size(), stream.data() + had);
    } else {
      struct Append final : ByteSink {
        ByteBuffer& to;
        explicit Append(ByteBuffer& b) : to(b) {}
        void Write(const void* d, size_t s) override {
          const size_t had = to.size();
          to.Resize(had + s);
          std::copy(static_cast<const uint8_t*>(d), static_cast<const uint8_t*>(d) + s, to.data() + had);
        }
      } append(stream);
      WriteStoredBlocks(append, Bytes(data) + at, n, last);
    }
    if (data.empty()) break;
  }
}

TEST(ChunkCoder, ChunksCodedApartJoinIntoOneStream) {
  const size_t kChunk = 64 * 1024;
  const struct {
    const char* what;
    std::string data;
  } inputs[] = {
      {"text, chunk and a half", Compressible(kChunk * 3 / 2)},
      {"text, exactly two chunks", Compressible(2 * kChunk)},
      {"text, one byte past two chunks", Compressible(2 * kChunk + 1)},
      // Matches that reach across the joins into the history.
      {"repeated random block", [] {
         const std::string block = Incompressible(20000);
         std::string s;
         while (s.size() < 5 * kChunk) s += block;
         return s;
       }()},
      {"random, then text, then skewed", Incompressible(kChunk + 5) + Compressible(kChunk) + Skewed(kChunk)},
      {"zeros", Zeros(3 * kChunk)},
  };
  for (int level : {0, 1, 6, 9}) {
    for (const auto& in : inputs) {
      ByteBuffer stream;
      Join(level, in.data, kChunk, stream);
      EXPECT_EQ(Inflate(stream, in.data.size()), in.data) << in.what << ", level " << level;
    }
  }
}

// Inputs at and around each coder's worst case: random bytes, whose every
// block comes out stored (the most a coder writes), random bytes behind a
// repetitive head, and sizes at the match coder's blocks (16,383 symbols),
// stored blocks (65,535 bytes), literal blocks (32 KiB) and the chunk. Each
// coder, from a fresh buffer so that the sanitizer sees its end, must give an
// stream that inflates back to the bytes, whether it ends the stream or not.
std::vector<std::pair<std::string, std::string>> WorstCases() {
  std::vector<std::pair<std::string, std::string>> cases;
  for (size_t size : {size_t{16383}, size_t{16384}, size_t{32768}, size_t{65535}, size_t{65536}, size_t{114682},
                      size_t{7 * 16383 - 1}, size_t{256 * 1024 - 1}, size_t{256 * 1024}})
    cases.emplace_back("random, " + std::to_string(size) + " bytes", Incompressible(size));
  cases.emplace_back("random behind a repetitive head", Compressible(3000) + Incompressible(256 * 1024 - 3000));
  cases.emplace_back("random with a few short repeats", [] {
    std::string s = Incompressible(256 * 1024);
    for (size_t at = 0; at + 4096 <= s.size(); at += 64 * 1024)
      for (size_t r = 1; r <= 24; ++r) s.replace(at + r * 150, 6, s.substr(at, 6));
    return s;
  }());
  return cases;
}

// A piece that does not end the stream is closed by a final empty stored block.
std::string InflatePiece(const ByteBuffer& piece, bool last, size_t expected) {
  if (last) return Inflate(piece, expected);
  std::string stream(reinterpret_cast<const char*>(piece.data()), piece.size());
  stream += std::string("\x01\x00\x00\xff\xff", 5);
  return Inflate(Bytes(stream), stream.size(), expected);
}

TEST(Coders, WorstCasesStayInTheirBuffersAndInflateBack) {
  const auto cases = WorstCases();
  for (bool last : {true, false}) {
    for (int level = 1; level <= 9; ++level) {
      MatchCoder coder(level);
      for (const auto& [what, data] : cases) {
        ByteBuffer out;
        coder.Encode(Bytes(data), data.size(), 0, last, out);
        EXPECT_EQ(InflatePiece(out, last, data.size()), data) << what << ", level " << level << ", last " << last;
      }
    }
    for (int level : {1, 6, 9}) {
      ChunkCoder coder(level);
      for (const auto& [what, data] : cases) {
        ByteBuffer out;
        if (coder.Encode(Bytes(data), data.size(), 0, last, out) == ChunkForm::kStored) continue;
        EXPECT_LT(out.size(), StoredFormSize(data.size())) << what;
        EXPECT_EQ(InflatePiece(out, last, data.size()), data) << what << ", chunk coder " << level;
      }
    }
    LiteralCoder literals;
    for (const auto& [what, data] : cases) {
      literals.Plan(Bytes(data), data.size());
      ByteBuffer out;
      if (!literals.Encode(Bytes(data), data.size(), last, out)) continue;
      EXPECT_EQ(InflatePiece(out, last, data.size()), data) << what << ", literal coder";
    }
  }
}

TEST(ChunkCoder, ChoosesByTheData) {
  ChunkCoder coder(6);
  const struct {
    const char* what;
    std::string data;
    ChunkForm form;
    size_t below;  // the coded size stays under this
  } cases[] = {
      {"text is matched", Compressible(100000), ChunkForm::kCoded, 100000 / 4},
      {"uneven bytes are coded", Skewed(100000), ChunkForm::kCoded, 100000 * 9 / 10},
      {"random bytes are stored", Incompressible(100000), ChunkForm::kStored, 0},
      {"random bytes that repeat 20,000 bytes later are matched", [] {
         const std::string block = Incompressible(20000);
         return block + block + block + block + block;
       }(), ChunkForm::kCoded, 100000 / 4},
  };
  for (const auto& c : cases) {
    ByteBuffer out;
    EXPECT_EQ(coder.Encode(Bytes(c.data), c.data.size(), 0, true, out), c.form) << c.what;
    if (c.form == ChunkForm::kCoded) {
      EXPECT_LT(out.size(), c.below) << c.what;
      EXPECT_EQ(Inflate(out, c.data.size()), c.data) << c.what;
    }
  }
}

}  // namespace
}  // namespace ostrel
