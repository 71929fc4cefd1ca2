#pragma once
// The pieces parallel compression works in. A stream (a file's data in ZIP,
// the whole tar in TGZ) is cut into chunks of kChunkSize bytes, counted from
// its start, so that where it is cut never depends on the threads; workers
// compress chunks apart and the writer joins them in order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/archive/byte_buffer.h"
#include "engine/archive/chunk_coder.h"
#include "engine/archive/sync.h"

namespace ostrel {

inline constexpr size_t kChunkSize = 256 * 1024;
// How far back deflate's matches reach: the history each chunk is primed with.
inline constexpr size_t kHistory = 32 * 1024;

// Chunks in flight at once, for a number of workers: enough to keep them busy
// while the writer catches up, and the bound on memory.
inline size_t ChunksInFlight(unsigned workers) { return workers <= 1 ? 1 : 2 * size_t{workers}; }

// Input worth a worker of its own. A worker that starts pays for a thread, a
// coder and its chunks' buffers, more than a MiB of fresh memory, and many
// starting at once make their page faults contend: a message's few MiB are
// done sooner by a few workers than by one per processor.
inline constexpr uint64_t kBytesPerWorker = 2 * kChunkSize;

// The workers, of the `workers` there are, that `bytes` of input are given to.
inline unsigned WorkersFor(uint64_t bytes, unsigned workers) {
  const uint64_t wanted = (bytes + kBytesPerWorker - 1) / kBytesPerWorker;
  return static_cast<unsigned>(std::clamp<uint64_t>(wanted, 1, workers < 1 ? 1 : workers));
}

// One chunk and what a worker made of it.
struct Chunk {
  ByteBuffer input;  // `history` bytes of the stream before the chunk, then its data
  size_t history = 0;
  bool last = false;  // ends the stream
  ChunkForm form = ChunkForm::kStored;
  ByteBuffer coded;  // the blocks, when kCoded
  uint32_t crc = 0;  // of the data

  const uint8_t* Data() const { return input.data() + history; }
  size_t Size() const { return input.size() - history; }
  void Compress(ChunkCoder& coder);
};

// A coder per worker, made on the worker's first chunk (or anew for another
// level); each worker touches only its own.
class ChunkCoders {
 public:
  explicit ChunkCoders(unsigned workers) : coders_(workers) {}
  ChunkCoder& For(unsigned worker, int level);
  void Release(unsigned worker);
  // Workers that hold a coder.
  unsigned Held();

 private:
  Mutex lock_;
  std::vector<std::unique_ptr<ChunkCoder>> coders_;
};

// Chunks whose buffers are used again; writers of several archives may take
// and give at once.
class ChunkStore {
 public:
  std::unique_ptr<Chunk> Take();
  void Give(std::unique_ptr<Chunk> chunk);
  void Clear();
  size_t Free();

 private:
  Mutex lock_;
  std::vector<std::unique_ptr<Chunk>> free_;
};

// What compressing keeps from one archive to the next.
struct ChunkCache {
  explicit ChunkCache(unsigned workers) : coders(workers) {}
  ChunkCoders coders;
  ChunkStore chunks;
};

}  // namespace ostrel
