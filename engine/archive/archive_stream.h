#pragma once
// Buffered writing of an archive to its OutputFile, with the two moves back
// that the ZIP container needs: patching a header once its entry's sizes are
// known, and dropping an entry's data to write it again another way.
#include <cstdint>
#include <vector>

#include "engine/archive/output.h"

namespace ostrel {

class ArchiveStream final : public ByteSink {
 public:
  explicit ArchiveStream(OutputFile& file);

  void Write(const void* data, size_t size) override;
  // Bytes written so far, buffered ones included.
  uint64_t Position() const { return flushed_ + buffer_.size(); }
  // Overwrites bytes already written at `offset`.
  void Patch(uint64_t offset, const void* data, size_t size);
  // Drops every byte from `offset` on; writing goes on from there.
  void Rewind(uint64_t offset);
  void Flush();

  // The archive's first bytes as they stand, patches included: up to
  // kStartSize, what a reader looks at to tell the format.
  static constexpr size_t kStartSize = 512;
  const std::vector<uint8_t>& Start() const { return start_; }

 private:
  OutputFile& file_;
  std::vector<uint8_t> buffer_;
  uint64_t flushed_ = 0;  // bytes in the file, all before the buffer's
  std::vector<uint8_t> start_;
};

}  // namespace ostrel
