#include "archive/chunk.h"

#include <zlib.h>

namespace ostrel {

void Chunk::Compress(ChunkCoder& coder) {
  crc = static_cast<uint32_t>(crc32_z(crc32(0, nullptr, 0), Data(), Size()));
  coded.Clear();
  form = coder.Encode(Data(), Size(), history, last, coded);
}

ChunkCoder& ChunkCoders::For(unsigned worker) {
  std::unique_ptr<ChunkCoder>& coder = coders_.at(worker);
  if (!coder) coder = std::make_unique<ChunkCoder>(level_);
  return *coder;
}

std::unique_ptr<Chunk> ChunkStore::Take() {
  if (free_.empty()) return std::make_unique<Chunk>();
  std::unique_ptr<Chunk> chunk = std::move(free_.back());
  free_.pop_back();
  return chunk;
}

}  // namespace ostrel
