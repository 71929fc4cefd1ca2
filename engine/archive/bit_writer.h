#pragma once
// Writing a deflate stream's bits, least significant first, into a buffer of
// a capacity the caller gives. Writes are not checked one by one: a coder asks
// Fits before each block and gives the block up when it does not, so that no
// input, however its blocks turn out, writes past the buffer.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ostrel {

static_assert(std::endian::native == std::endian::little, "the bit writer stores its word little-endian");

class BitWriter {
 public:
  // Whole words are stored past the last byte written, up to kSlack bytes.
  static constexpr size_t kSlack = 8;

  BitWriter(uint8_t* out, size_t capacity) : start_(out), p_(out), capacity_(capacity) {}

  // Whether `bits` more bits can be written, with the slack their writes take.
  bool Fits(uint64_t bits) const { return (BitPosition() + bits + 7) / 8 + kSlack <= capacity_; }

  // Up to 32 bits.
  void Put(uint32_t bits, unsigned count) {
    acc_ |= static_cast<uint64_t>(bits) << used_;
    used_ += count;
    if (used_ >= 32) {
      const auto word = static_cast<uint32_t>(acc_);
      std::memcpy(p_, &word, 4);
      p_ += 4;
      acc_ >>= 32;
      used_ -= 32;
    }
  }

  // Writes out every whole byte, leaving fewer than 8 bits pending.
  void FlushBytes() {
    std::memcpy(p_, &acc_, 8);
    p_ += used_ >> 3;
    acc_ >>= used_ & ~7u;
    used_ &= 7;
  }

  // Pads with zero bits to the next byte boundary.
  void AlignToByte() {
    FlushBytes();
    if (used_) {
      *p_++ = static_cast<uint8_t>(acc_);
      acc_ = 0;
      used_ = 0;
    }
  }

  // Bytes after AlignToByte.
  void Bytes(const uint8_t* data, size_t size) {
    if (!size) return;
    std::memcpy(p_, data, size);
    p_ += size;
  }

  uint64_t BitPosition() const { return static_cast<uint64_t>(p_ - start_) * 8 + used_; }
  // Bytes written, once aligned.
  size_t Size() const { return static_cast<size_t>(p_ - start_); }

  // One code per byte of `data`: table[b] holds the code in its low 16 bits
  // and its length (at most 15) above them.
  void PutCodes(const uint8_t* data, size_t size, const uint32_t* table) {
    FlushBytes();
    uint64_t acc = acc_;
    unsigned used = used_;
    uint8_t* p = p_;
    size_t i = 0;
    // Three codes (45 bits at most) join the fewer than 8 left over, then
    // every whole byte goes out at once.
    for (; i + 3 <= size; i += 3) {
      const uint32_t a = table[data[i]], b = table[data[i + 1]], c = table[data[i + 2]];
      acc |= static_cast<uint64_t>(a & 0xFFFF) << used;
      used += a >> 16;
      acc |= static_cast<uint64_t>(b & 0xFFFF) << used;
      used += b >> 16;
      acc |= static_cast<uint64_t>(c & 0xFFFF) << used;
      used += c >> 16;
      std::memcpy(p, &acc, 8);
      p += used >> 3;
      acc >>= used & ~7u;
      used &= 7;
    }
    acc_ = acc;
    used_ = used;
    p_ = p;
    for (; i < size; ++i) Put(table[data[i]] & 0xFFFF, table[data[i]] >> 16);
  }

 private:
  uint8_t* start_;
  uint8_t* p_;
  size_t capacity_;
  uint64_t acc_ = 0;
  unsigned used_ = 0;
};

}  // namespace ostrel
