#pragma once
// A gzip stream compressed on a pool of workers: what is written to it is cut
// into chunks, compressed at once and joined in order into one deflate stream
// in one gzip member (CRC-32s combined), with a bounded number of chunks in
// flight. The bytes do not depend on the number of threads.
#include <memory>

#include "engine/archive/chunk.h"
#include "engine/archive/ordered_jobs.h"
#include "engine/archive/output.h"

namespace ostrel {

class ParallelGzip final : public ByteSink {
 public:
  // Writes the gzip header at once. Without a pool everything is compressed
  // on the calling thread. `expected` is about how many bytes will be
  // written, which sets how many workers they are given to.
  ParallelGzip(ByteSink& out, int level, WorkerPool* pool, uint64_t expected);
  void Write(const void* data, size_t size) override;
  // Writes the rest of the stream and the trailer.
  void Finish();

  struct Job {
    std::unique_ptr<Chunk> chunk;
    ChunkCoders* coders;
    int level;
    void Run(unsigned worker) { chunk->Compress(coders->For(worker, level)); }
  };

 private:
  void Submit(bool last);
  void WriteOldest();

  ByteSink& out_;
  const int level_;
  uint32_t crc_;
  uint64_t total_ = 0;
  ChunkCache own_;  // without a pool
  ChunkCache& cache_;
  std::unique_ptr<Chunk> current_;
  const unsigned workers_;
  // Last, so that its workers stop before the coders they use go.
  OrderedJobs<Job> jobs_;
};

}  // namespace ostrel
