#pragma once
// The seam between the ZIP container and the compression of its entries. The
// container takes each entry's data in list order through an EntrySink; a
// pipeline decides how each file is compressed, and may work ahead on later
// files while the container writes earlier ones.
#include <cstdint>

#include "engine/archive/input.h"

namespace ostrel {

enum class Method : uint16_t { kStored = 0, kDeflated = 8 };

// What an entry's data turned out to be.
struct EncodedEntry {
  Method method = Method::kStored;
  uint32_t crc32 = 0;
  uint64_t compressedSize = 0;
};

// Implemented by the container. For each file, in list order: BeginEntry,
// its data, EndEntry. The uncompressed size is the file's listed size.
class EntrySink {
 public:
  virtual ~EntrySink() = default;
  virtual void BeginEntry(size_t index) = 0;
  virtual void WriteData(const void* data, size_t size) = 0;
  // Drops the data written for the current entry, to write it again.
  virtual void RestartEntry() = 0;
  virtual void EndEntry(const EncodedEntry& entry) = 0;
};

class EntryPipeline {
 public:
  virtual ~EntryPipeline() = default;
  // Feeds every file of `files` to `sink`; throws ArchiveError.
  virtual void Run(const FileList& files, EntrySink& sink) = 0;
};

}  // namespace ostrel
