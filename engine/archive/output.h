#pragma once
// The archive file being written (platform side), and the sequential byte
// sinks the writers stack on it.
#include <cstddef>
#include <cstdint>

namespace ostrel {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Throws ArchiveError.
  virtual void Write(const void* data, size_t size) = 0;
};

// A new file written under a temporary name beside its target. Commit puts it
// at the target, replacing a file there; a file destroyed without Commit is
// removed, leaving the target as it was. All members throw ArchiveError.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // At the current position, which then moves past the data.
  virtual void Write(const void* data, size_t size) = 0;
  virtual void Seek(uint64_t offset) = 0;
  // Ends the file at the current position.
  virtual void Truncate() = 0;
  virtual void Commit() = 0;
};

}  // namespace ostrel
