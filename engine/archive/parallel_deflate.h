#pragma once
// The ZIP entries' compression, on a pool of workers. Each file is cut into
// chunks, which the workers read and compress at once, many files and many
// chunks of one file at a time; the container gets them back in list order,
// joined into one deflate stream per file (CRC-32s combined), with a bounded
// number of chunks in flight. A file that deflate does not shrink is stored,
// and so is everything at level 0. The archive's bytes do not depend on the
// number of threads.
#include "archive/entry_pipeline.h"

namespace ostrel {

class ParallelDeflate final : public EntryPipeline {
 public:
  // `threads` 1 compresses on the calling thread alone.
  ParallelDeflate(int level, unsigned threads) : level_(level), threads_(threads) {}
  void Run(const FileList& files, EntrySink& sink) override;

 private:
  int level_;
  unsigned threads_;
};

}  // namespace ostrel
