/*
 * Frames data as stored deflate blocks, writing each header just ahead of its bytes.
 */
#include "engine/archive/stored_blocks.h"

#include <algorithm>

namespace ostrel {

void WriteStoredBlocks(ByteSink& out, const uint8_t* data, size_t size, bool last) {
  size_t at = 0;
  // Runs once even for no data, so an empty stream still gets its final block; 65,536 bytes make
  // blocks of 65,535 and 1.
  do {
    const size_t n = std::min(kStoredBlockMax, size - at);
    const bool final = last && at + n == size;
    const auto len = static_cast<uint16_t>(n);
    const uint8_t header[5] = {static_cast<uint8_t>(final ? 1 : 0), static_cast<uint8_t>(len),
                               static_cast<uint8_t>(len >> 8), static_cast<uint8_t>(~len),
                               static_cast<uint8_t>(~len >> 8)};
    out.Write(header, sizeof header);
    if (n) out.Write(data + at, n);
    at += n;
  } while (at < size);
}

}  // namespace ostrel
