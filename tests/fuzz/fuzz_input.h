#pragma once
// The fuzzer's bytes read as a series of choices (sizes, levels, layouts),
// and the contents they make: sizes come from a table of the coders' and
// chunks' edges, so that a few bytes of input reach them, and large contents
// are made from a few bytes (a pattern, a seed) rather than carried whole.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/archive/chunk.h"
#include "engine/archive/input.h"

namespace ostrel::fuzz {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}

  size_t Left() const { return static_cast<size_t>(end_ - p_); }
  uint8_t Byte() { return p_ < end_ ? *p_++ : 0; }
  bool Bool() { return Byte() & 1; }
  // A number below `below` (> 0), from two bytes.
  uint32_t Below(uint32_t below) {
    const uint32_t v = Byte() | static_cast<uint32_t>(Byte()) << 8;
    return v % below;
  }
  // Up to `n` of the bytes left.
  std::string Bytes(size_t n) {
    n = std::min(n, Left());
    std::string s(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return s;
  }
  std::string Rest() { return Bytes(Left()); }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

// The sizes where blocks, stored blocks, literal blocks and chunks end.
inline size_t EdgeSize(FuzzInput& in) {
  static constexpr size_t kEdges[] = {0,     1,     2,     3,     4,     257,   258,   259,
                                      4095,  4096,  16383, 16384, 32767, 32768, 32769, 65535,
                                      65536, 70000, kChunkSize - 1, kChunkSize, kChunkSize + 1,
                                      kChunkSize + kHistory, 2 * kChunkSize + 3};
  const uint8_t pick = in.Byte();
  if (pick < 2 * std::size(kEdges)) return kEdges[pick % std::size(kEdges)] + (pick & 0x80 ? 1 : 0);
  // Anything up to a chunk and a half, near nothing in particular.
  return in.Below(static_cast<uint32_t>(kChunkSize * 3 / 2));
}

inline uint64_t Mix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// `size` bytes of a kind the input picks: its own bytes tiled, random, zeros,
// random behind a repetitive head, or random with short repeats here and there.
inline std::string Content(FuzzInput& in, size_t size) {
  const uint8_t kind = in.Byte() % 5;
  uint64_t seed = in.Byte() | static_cast<uint64_t>(in.Byte()) << 8;
  std::string pattern = in.Bytes(1 + in.Byte() % 64);
  if (pattern.empty()) pattern = "x";
  std::string s(size, '\0');
  auto random = [&](size_t from) {
    for (size_t i = from; i < size; ++i) s[i] = static_cast<char>(Mix(seed));
  };
  switch (kind) {
    case 0:
      for (size_t i = 0; i < size; ++i) s[i] = pattern[i % pattern.size()];
      break;
    case 1:
      random(0);
      break;
    case 2:
      break;
    case 3: {
      random(0);
      const size_t head = std::min(size, size_t{pattern.size()} * (1 + seed % 200));
      for (size_t i = 0; i < head; ++i) s[i] = pattern[i % pattern.size()];
      break;
    }
    default:
      random(0);
      for (size_t at = 0; at + pattern.size() <= size; at += 100 + Mix(seed) % 4000)
        std::memcpy(s.data() + at, pattern.data(), pattern.size());
      break;
  }
  return s;
}

// A file held in memory.
class MemoryFile final : public InputFile {
 public:
  MemoryFile(std::string name, std::string data, int64_t mtime = 1710235800)
      : InputFile(std::move(name), data.size(), mtime), data_(std::move(data)) {}
  const std::string& data() const { return data_; }
  std::unique_ptr<Reader> Open() const override { return std::make_unique<MemoryReader>(data_); }

 private:
  class MemoryReader final : public Reader {
   public:
    explicit MemoryReader(const std::string& data) : data_(data) {}
    size_t ReadAt(uint64_t offset, void* buffer, size_t size) override {
      if (offset >= data_.size()) return 0;
      const size_t n = std::min<size_t>(size, data_.size() - offset);
      std::memcpy(buffer, data_.data() + offset, n);
      return n;
    }

   private:
    const std::string& data_;
  };
  std::string data_;
};

// Stops the run with the sanitizer's report of where it happened.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

}  // namespace ostrel::fuzz
