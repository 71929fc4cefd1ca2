/*
 * Gathers small writes in a buffer of 1 MiB and sends pieces of 64 KiB or more straight to the
 * file. flushed_ is the offset of the buffer's first byte, so Patch and Rewind compare with it to
 * choose between changing memory and seeking in the file. What is still buffered reaches the file
 * only through Flush.
 */
#include "engine/archive/archive_stream.h"

#include <algorithm>
#include <cstring>

namespace ostrel {
namespace {

constexpr size_t kBufferSize = 1 << 20;
constexpr size_t kDirectSize = 64 * 1024;

}  // namespace

ArchiveStream::ArchiveStream(OutputFile& file) : file_(file) { buffer_.reserve(kBufferSize); }

void ArchiveStream::Write(const void* data, size_t size) {
  if (start_.size() < kStartSize) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    start_.insert(start_.end(), bytes, bytes + std::min(size, kStartSize - start_.size()));
  }
  // Large pieces (file data read in big blocks) go to the file without a copy.
  if (size >= kDirectSize || buffer_.size() + size > kBufferSize) Flush();
  if (size >= kDirectSize) {
    file_.Write(data, size);
    flushed_ += size;
    return;
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  buffer_.insert(buffer_.end(), bytes, bytes + size);
}

void ArchiveStream::Patch(uint64_t offset, const void* data, size_t size) {
  if (offset < start_.size()) {
    const auto at = static_cast<size_t>(offset);
    std::memcpy(start_.data() + at, data, std::min(size, start_.size() - at));
  }
  if (offset >= flushed_) {
    std::memcpy(buffer_.data() + (offset - flushed_), data, size);
    return;
  }
  // The range may straddle the border: with flushed_ at 1000, four bytes at 998 end in the buffer,
  // and flushing puts them all in the file.
  Flush();
  file_.Seek(offset);
  file_.Write(data, size);
  file_.Seek(flushed_);
}

void ArchiveStream::Rewind(uint64_t offset) {
  if (offset < start_.size()) start_.resize(static_cast<size_t>(offset));
  if (offset >= flushed_) {
    buffer_.resize(static_cast<size_t>(offset - flushed_));
    return;
  }
  // Here the buffer lies wholly past the offset, so it is dropped unwritten.
  buffer_.clear();
  file_.Seek(offset);
  file_.Truncate();
  flushed_ = offset;
}

void ArchiveStream::Flush() {
  if (buffer_.empty()) return;
  file_.Write(buffer_.data(), buffer_.size());
  flushed_ += buffer_.size();
  buffer_.clear();
}

}  // namespace ostrel
