/*
 * Decodes the checksum stored in a 512-byte block and compares it with two sums over that block,
 * either of which will do.
 */
#include "engine/archive/tar_lookalike.h"

namespace ostrel {
namespace {

constexpr size_t kChecksumAt = 148;
constexpr size_t kChecksumSize = 8;

}  // namespace

bool PassesTarChecksum(const uint8_t* block) {
  size_t i = kChecksumAt;
  const size_t end = kChecksumAt + kChecksumSize;
  while (i < end && (block[i] == ' ' || block[i] == '\t')) ++i;
  int64_t field = 0;
  for (; i < end && block[i] >= '0' && block[i] <= '7'; ++i) field = field * 8 + (block[i] - '0');
  // Both start at 8 * 32 = 256, the field as blanks, so the loop leaves its real bytes out.
  int64_t asUnsigned = kChecksumSize * ' ', asSigned = kChecksumSize * ' ';
  for (size_t k = 0; k < kTarHeaderSize; ++k) {
    if (k >= kChecksumAt && k < end) continue;
    asUnsigned += block[k];
    asSigned += static_cast<int8_t>(block[k]);
  }
  return field == asUnsigned || field == asSigned;
}

}  // namespace ostrel
