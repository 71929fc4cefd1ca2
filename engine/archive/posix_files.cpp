#include "engine/archive/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/archive/entry_names.h"

namespace ostrel {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  const int error = errno;
  throw ArchiveError(what + " " + path + ": " + std::strerror(error), error);
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int Close() { return fd_ < 0 ? 0 : ::close(std::exchange(fd_, -1)); }

 private:
  int fd_;
};

[[noreturn]] void FailNotRegular(const std::string& path) {
  errno = EINVAL;
  Fail("not a regular file:", path);
}

// Only regular files, and none is waited for: opening a FIFO for reading
// blocks until a writer comes, and a device may do anything. The file is
// looked at before it is opened, and opened without waiting in case another
// took its place in between.
int OpenForReading(const std::string& path, struct stat& st) {
  if (::stat(path.c_str(), &st) != 0) Fail("cannot open", path);
  if (!S_ISREG(st.st_mode)) FailNotRegular(path);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) Fail("cannot open", path);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    FailNotRegular(path);
  }
  return fd;
}

class PosixReader final : public Reader {
 public:
  PosixReader(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  size_t ReadAt(uint64_t offset, void* buffer, size_t size) override {
    for (;;) {
      ssize_t got = ::pread(fd_.get(), buffer, size, static_cast<off_t>(offset));
      if (got >= 0) return static_cast<size_t>(got);
      if (errno != EINTR) Fail("cannot read", path_);
    }
  }

 private:
  Descriptor fd_;
  std::string path_;
};

// The part after the last "/". A backslash, which a Linux name may hold, is
// a folder separator to Windows extractors ("..\..\evil.txt" would land outside
// the folder extracted into): it becomes "_", as Windows refuses it in a name.
std::string EntryName(const std::string& path) {
  std::string name = path.substr(path.rfind('/') + 1);
  std::replace(name.begin(), name.end(), '\\', '_');
  return name;
}

class PosixInput final : public InputFile {
 public:
  PosixInput(std::string path, const struct stat& st)
      : InputFile(EntryName(path), static_cast<uint64_t>(st.st_size), st.st_mtime),
        path_(std::move(path)) {}
  std::unique_ptr<Reader> Open() const override {
    struct stat st;
    return std::make_unique<PosixReader>(OpenForReading(path_, st), path_);
  }

 private:
  std::string path_;
};

class PosixOutput final : public OutputFile {
 public:
  explicit PosixOutput(std::string target) : target_(std::move(target)) {
    // A folder at the target would refuse the archive only at the end.
    struct stat st;
    if (::stat(target_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      errno = EISDIR;
      Fail("cannot replace the folder", target_);
    }
    std::vector<char> name(target_.begin(), target_.end());
    for (char c : std::string_view(".XXXXXX")) name.push_back(c);
    name.push_back('\0');
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) Fail("cannot create a file beside", target_);
    temp_ = name.data();
  }
  ~PosixOutput() override {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(temp_.c_str());
  }

  void Write(const void* data, size_t size) override {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
      ssize_t put = ::write(fd_, bytes, size);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) Fail("cannot write", temp_);
      bytes += put;
      size -= static_cast<size_t>(put);
    }
  }
  void Seek(uint64_t offset) override {
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) Fail("cannot seek in", temp_);
  }
  void Truncate() override {
    off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (at < 0 || ::ftruncate(fd_, at) != 0) Fail("cannot truncate", temp_);
  }
  void Commit() override {
    // mkstemp makes the file private; an archive is an ordinary file.
    if (::fchmod(fd_, 0644) != 0) Fail("cannot set the mode of", temp_);
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) Fail("cannot write", temp_);
    if (::rename(temp_.c_str(), target_.c_str()) != 0) Fail("cannot rename to", target_);
    committed_ = true;
  }

 private:
  std::string target_;
  std::string temp_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace

std::unique_ptr<InputFile> OpenPosixInput(const std::string& path) {
  struct stat st;
  Descriptor fd(OpenForReading(path, st));
  return std::make_unique<PosixInput>(path, st);
}

FileList OpenPosixInputs(const std::vector<std::string>& paths) {
  FileList files;
  std::vector<std::pair<dev_t, ino_t>> seen;
  for (const std::string& path : paths) {
    files.push_back(OpenPosixInput(path));
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) Fail("cannot open", path);
    const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
    for (const auto& other : seen) {
      if (other == id) {
        errno = EINVAL;
        Fail("listed twice:", path);
      }
    }
    seen.push_back(id);
  }
  // Extracted on Windows, the second would take the first one's place.
  if (const auto same = FindSameNames(files)) {
    errno = EEXIST;
    Fail("another file has the same name as " + paths[same->first] + ":", paths[same->second]);
  }
  return files;
}

std::unique_ptr<OutputFile> CreatePosixOutput(const std::string& target) {
  return std::make_unique<PosixOutput>(target);
}

}  // namespace ostrel
