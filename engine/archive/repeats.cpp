#include "engine/archive/repeats.h"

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

constexpr size_t kWindow = 32 * 1024;
constexpr unsigned kAnchorBits = 13;

// A random 64-bit value per byte value, for the rolling hash.
constexpr uint64_t Gear(uint64_t i) {
  uint64_t z = (i + 1) * 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

struct GearTable {
  uint64_t value[256];
  constexpr GearTable() : value() {
    for (uint64_t i = 0; i < 256; ++i) value[i] = Gear(i);
  }
};

constexpr GearTable kGear;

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

size_t DistantRepeats(const uint8_t* data, size_t size, size_t history, size_t enough) {
  const size_t kept = history < kWindow ? history : kWindow;
  const uint8_t* buffer = data - kept;
  const size_t end = kept + size;
  // The last place of each anchor's eight bytes, plus one.
  std::array<uint32_t, size_t{1} << kAnchorBits> seen{};
  size_t repeated = 0;
  size_t countFrom = kept;  // bytes before this are counted already
  uint64_t hash = 0;
  for (size_t p = 0; p + 8 <= end && repeated < enough; ++p) {
    // Each byte shifts the hash one place: after 64 bytes it depends on
    // those 64 only, so a run's copies have their anchors at the same places.
    hash = (hash << 1) + kGear.value[buffer[p]];
    if (hash >> 58) continue;
    const uint64_t key = Load(buffer + p);
    uint32_t& slot = seen[(key * 0x9E3779B97F4A7C15ull) >> (64 - kAnchorBits)];
    const size_t before = slot;
    slot = static_cast<uint32_t>(p + 1);
    if (p < countFrom || !before || p - (before - 1) >= kWindow || Load(buffer + before - 1) != key) continue;
    size_t n = 8;
    while (p + n < end && buffer[before - 1 + n] == buffer[p + n]) ++n;
    repeated += n;
    countFrom = p + n;
  }
  return repeated;
}

}  // namespace ostrel
