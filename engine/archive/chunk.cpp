/*
 * Compresses single chunks and keeps coders and chunk buffers for reuse between threads. The locks
 * guard only the containers, so the compression itself runs outside them.
 */
#include "engine/archive/chunk.h"

#include <zlib.h>

namespace ostrel {

void Chunk::Compress(ChunkCoder& coder) {
  // The history is left out of the checksum, since those bytes belong to earlier data.
  crc = static_cast<uint32_t>(crc32_z(crc32(0, nullptr, 0), Data(), Size()));
  coded.Clear();
  form = coder.Encode(Data(), Size(), history, last, coded);
}

ChunkCoder& ChunkCoders::For(unsigned worker, int level) {
  std::lock_guard guard(lock_);
  std::unique_ptr<ChunkCoder>& coder = coders_.at(worker);
  // The returned reference holds until this worker is released or asks for another level.
  if (!coder || coder->Level() != level) coder = std::make_unique<ChunkCoder>(level);
  return *coder;
}

void ChunkCoders::Release(unsigned worker) {
  // Declared before the guard, so it is destroyed after the unlock and freeing the coder holds up
  // no other worker.
  std::unique_ptr<ChunkCoder> released;
  std::lock_guard guard(lock_);
  released.swap(coders_.at(worker));
}

unsigned ChunkCoders::Held() {
  std::lock_guard guard(lock_);
  unsigned held = 0;
  for (const auto& coder : coders_) held += coder != nullptr;
  return held;
}

std::unique_ptr<Chunk> ChunkStore::Take() {
  std::unique_ptr<Chunk> chunk;
  {
    std::lock_guard guard(lock_);
    if (!free_.empty()) {
      chunk = std::move(free_.back());
      free_.pop_back();
    }
  }
  // A reused chunk still carries its former fields and input.
  return chunk ? std::move(chunk) : std::make_unique<Chunk>();
}

void ChunkStore::Give(std::unique_ptr<Chunk> chunk) {
  std::lock_guard guard(lock_);
  free_.push_back(std::move(chunk));
}

void ChunkStore::Clear() {
  std::vector<std::unique_ptr<Chunk>> released;
  std::lock_guard guard(lock_);
  released.swap(free_);
}

size_t ChunkStore::Free() {
  std::lock_guard guard(lock_);
  return free_.size();
}

}  // namespace ostrel
