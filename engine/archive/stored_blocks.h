#pragma once
// Stored deflate blocks: data as it is, in blocks of at most 65,535 bytes,
// each behind a 5-byte header.
#include <cstddef>
#include <cstdint>

#include "engine/archive/output.h"

namespace ostrel {

inline constexpr size_t kStoredBlockMax = 65535;

// Bytes of the stored form of `size` bytes: one block at least.
inline uint64_t StoredFormSize(uint64_t size) {
  const uint64_t blocks = size == 0 ? 1 : (size + kStoredBlockMax - 1) / kStoredBlockMax;
  return size + 5 * blocks;
}

// Writes `size` bytes as stored blocks, starting on a byte boundary; `last`
// marks the final block of the stream.
void WriteStoredBlocks(ByteSink& out, const uint8_t* data, size_t size, bool last);

}  // namespace ostrel
