/*
 * Builds records by appending fields lowest byte first, and reads such fields back from memory.
 * Shifting single bytes makes the result independent of the host's byte order and alignment.
 */
#pragma once
// Little-endian fields for the ZIP records.
#include <cstdint>
#include <string_view>
#include <vector>

namespace ostrel {

class LittleEndian {
 public:
  LittleEndian& U16(uint16_t v) { return Put(v, 2); }
  LittleEndian& U32(uint32_t v) { return Put(v, 4); }
  LittleEndian& U64(uint64_t v) { return Put(v, 8); }
  LittleEndian& Bytes(std::string_view s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
  }
  LittleEndian& Bytes(const std::vector<uint8_t>& b) {
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    return *this;
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  size_t size() const { return bytes_.size(); }

 private:
  LittleEndian& Put(uint64_t v, int n) {
    // For v = 0x0102 and n = 2 this appends 02, then 01.
    for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  std::vector<uint8_t> bytes_;
};

// No length is checked here: the caller guarantees 2, 4 or 8 readable bytes.
inline uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// The cast comes before the shift because a promoted 16-bit value is a signed int.
inline uint32_t GetU32(const uint8_t* p) { return GetU16(p) | static_cast<uint32_t>(GetU16(p + 2)) << 16; }
inline uint64_t GetU64(const uint8_t* p) { return GetU32(p) | static_cast<uint64_t>(GetU32(p + 4)) << 32; }

}  // namespace ostrel
