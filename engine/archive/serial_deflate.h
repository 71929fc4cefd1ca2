#pragma once
// Compresses one file after the other on the calling thread: deflate at the
// profile's level, and the file stored instead whenever deflate does not make
// it smaller (or the level is 0).
#include "archive/entry_pipeline.h"

namespace ostrel {

class SerialDeflate final : public EntryPipeline {
 public:
  explicit SerialDeflate(int level) : level_(level) {}
  void Run(const FileList& files, EntrySink& sink) override;

 private:
  EncodedEntry Store(const InputFile& file, EntrySink& sink);
  // False when deflate would not shrink the file.
  bool TryDeflate(const InputFile& file, EntrySink& sink, EncodedEntry& entry);

  int level_;
  std::vector<uint8_t> buffer_;
};

}  // namespace ostrel
