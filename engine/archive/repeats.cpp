#include "archive/repeats.h"

#include <array>
#include <bit>
#include <cstring>

namespace ostrel {
namespace {

constexpr unsigned kHashBits = 12;
constexpr size_t kMinRun = 6;
constexpr uint64_t kRunMask = (uint64_t{1} << (8 * kMinRun)) - 1;

static_assert(std::endian::native == std::endian::little, "the first bytes are the low ones");

uint64_t Load(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

size_t RepeatedBytes(const uint8_t* data, size_t size, size_t enough) {
  if (size < 8) return 0;
  // Where each hashed six bytes were last seen, plus one.
  std::array<uint32_t, size_t{1} << kHashBits> seen{};
  size_t repeated = 0;
  for (size_t i = 0; i + 8 <= size && repeated < enough;) {
    const uint64_t run = Load(data + i) & kRunMask;
    uint32_t& slot = seen[(run * 0x9E3779B97F4A7C15ull) >> (64 - kHashBits)];
    const size_t before = slot;
    slot = static_cast<uint32_t>(i + 1);
    if (before && (Load(data + before - 1) & kRunMask) == run) {
      size_t n = kMinRun;
      while (i + n < size && data[before - 1 + n] == data[i + n]) ++n;
      repeated += n;
      i += n;
    } else {
      ++i;
    }
  }
  return repeated;
}

}  // namespace ostrel
