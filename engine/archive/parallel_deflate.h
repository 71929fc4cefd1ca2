#pragma once
// The ZIP entries' compression, on a pool of workers. Each file is cut into
// chunks, which the workers read and compress at once, many files and many
// chunks of one file at a time; the container gets them back in list order,
// joined into one deflate stream per file (CRC-32s combined), with a bounded
// number of chunks in flight. A file that deflate does not shrink is stored,
// and so is everything at level 0. The archive's bytes do not depend on the
// number of threads.
#include "engine/archive/entry_pipeline.h"
#include "engine/archive/worker_pool.h"

namespace ostrel {

class ParallelDeflate final : public EntryPipeline {
 public:
  // Without a pool everything is compressed on the calling thread.
  ParallelDeflate(int level, WorkerPool* pool) : level_(level), pool_(pool) {}
  void Run(const FileList& files, EntrySink& sink) override;

 private:
  int level_;
  WorkerPool* pool_;
};

}  // namespace ostrel
