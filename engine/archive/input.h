#pragma once
// The files an archive is made of, as the writers see them: a name (UTF-8),
// a size and a modification time known before the data is read, and a way to
// read the data in pieces. Each platform provides its own kind.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ostrel {

// Every failure while making an archive: an unreadable file, a file that
// changed while it was read, a target that cannot be written. A failure of the
// system carries its error code (errno natively, a Win32 error under Windows),
// so that the caller learns the cause even after the clean-up's calls.
class ArchiveError : public std::runtime_error {
 public:
  explicit ArchiveError(const std::string& message, int error = 0) : std::runtime_error(message), error_(error) {}
  // 0 when the failure is not the system's.
  int error() const { return error_; }

 private:
  int error_;
};

// Reading one open file's data at any offset. Several threads may read
// through one reader at once: the chunks of a large file share the file's
// single opening.
class Reader {
 public:
  virtual ~Reader() = default;
  // Up to `size` bytes at `offset` into `buffer`; 0 only at or past the
  // end. Throws ArchiveError.
  virtual size_t ReadAt(uint64_t offset, void* buffer, size_t size) = 0;
};

class InputFile {
 public:
  InputFile(std::string name, uint64_t size, int64_t mtime)
      : name_(std::move(name)), size_(size), mtime_(mtime) {}
  virtual ~InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // The name the entry gets: the file-name part only, in UTF-8.
  const std::string& name() const { return name_; }
  uint64_t size() const { return size_; }
  // Seconds since 1970-01-01 UTC.
  int64_t mtime() const { return mtime_; }

  // Opens the file for reading; may be called any number of times, from any
  // thread.
  virtual std::unique_ptr<Reader> Open() const = 0;

 private:
  std::string name_;
  uint64_t size_;
  int64_t mtime_;
};

using FileList = std::vector<std::unique_ptr<InputFile>>;

inline uint64_t TotalSize(const FileList& files) {
  uint64_t total = 0;
  for (const auto& file : files) total += file->size();
  return total;
}

// Fills `size` bytes of `buffer` from `offset` on; throws when the file ends
// before, since the entry's header already carries the size it was listed with.
inline void ReadExactly(const InputFile& file, Reader& reader, uint64_t offset, uint8_t* buffer, size_t size) {
  while (size > 0) {
    const size_t got = reader.ReadAt(offset, buffer, size);
    if (got == 0) throw ArchiveError("file became shorter while being read: " + file.name());
    offset += got;
    buffer += got;
    size -= got;
  }
}

// Throws when the file still has data at its listed end.
inline void ExpectEnd(const InputFile& file, Reader& reader) {
  uint8_t extra;
  if (reader.ReadAt(file.size(), &extra, 1) != 0)
    throw ArchiveError("file became longer while being read: " + file.name());
}

// Bytes each piece after the first is read with again from the end of the
// piece before: when they differ, the file is being rewritten in place.
inline constexpr size_t kReadOverlap = 4096;

// Reads exactly `file.size()` bytes through `reader`, handing each piece to
// `use(data, size)`. Throws when the file turns out shorter or longer than it
// was when listed, or rewritten where two pieces meet. `buffer` must be
// larger than kReadOverlap.
template <class Use>
void ReadWhole(const InputFile& file, Reader& reader, std::vector<uint8_t>& buffer, Use&& use) {
  std::vector<uint8_t> tail;
  for (uint64_t at = 0; at < file.size();) {
    const size_t overlap = tail.size();
    const uint64_t left = file.size() - at;
    const size_t room = buffer.size() - overlap;
    const size_t want = left < room ? static_cast<size_t>(left) : room;
    ReadExactly(file, reader, at - overlap, buffer.data(), overlap + want);
    if (overlap && std::memcmp(buffer.data(), tail.data(), overlap) != 0)
      throw ArchiveError("file changed while being read: " + file.name());
    at += want;
    use(buffer.data() + overlap, want);
    const size_t keep = overlap + want < kReadOverlap ? overlap + want : kReadOverlap;
    tail.assign(buffer.data() + overlap + want - keep, buffer.data() + overlap + want);
  }
  ExpectEnd(file, reader);
}

}  // namespace ostrel
