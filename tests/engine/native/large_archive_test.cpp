// Archives past the classic limits, for the independent tools to read back
// (large_archive_check.py): a ZIP with more than 65,535 entries, an entry over
// 4 GiB from a sparse file and entries beyond 4 GiB into the archive; a TAR
// with an entry over 8 GiB. The outputs are written sparse, so that the zero
// gigabytes cost no disk.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/archive/merge.h"
#include "engine/archive/posix_files.h"
#include "tests/engine/native/test_files.h"

namespace ostrel {
namespace {

constexpr uint64_t kGiB = uint64_t{1} << 30;

// An OutputFile that seeks over blocks of zeros instead of writing them.
class SparseOutput final : public OutputFile {
 public:
  explicit SparseOutput(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644)) {
    if (fd_ < 0) throw ArchiveError("cannot create " + path);
  }
  ~SparseOutput() override { ::close(fd_); }
  void Write(const void* data, size_t size) override {
    const auto* bytes = static_cast<const char*>(data);
    if (IsZero(bytes, size)) {
      at_ += size;
    } else if (::pwrite(fd_, bytes, size, static_cast<off_t>(at_)) == static_cast<ssize_t>(size)) {
      at_ += size;
    } else {
      throw ArchiveError("cannot write");
    }
    end_ = std::max(end_, at_);
  }
  void Seek(uint64_t offset) override { at_ = offset; }
  void Truncate() override {
    if (::ftruncate(fd_, static_cast<off_t>(at_)) != 0) throw ArchiveError("cannot truncate");
    end_ = at_;
  }
  void Commit() override {
    if (::ftruncate(fd_, static_cast<off_t>(end_)) != 0) throw ArchiveError("cannot set the size");
  }

 private:
  static bool IsZero(const char* bytes, size_t size) {
    static const char zeros[1 << 16] = {};
    for (size_t at = 0; at < size; at += sizeof zeros) {
      if (std::memcmp(bytes + at, zeros, std::min(sizeof zeros, size - at)) != 0) return false;
    }
    return true;
  }

  int fd_;
  uint64_t at_ = 0;
  uint64_t end_ = 0;
};

std::string Folder() {
  const char* folder = std::getenv("OSTREL_ARCHIVES");
  std::filesystem::create_directories(folder ? folder : ".");
  return folder ? folder : ".";
}

void WriteAt(int fd, uint64_t offset, const std::string& text) {
  ASSERT_EQ(::pwrite(fd, text.data(), text.size(), static_cast<off_t>(offset)), static_cast<ssize_t>(text.size()));
}

TEST(LargeArchives, Zip64) {
  const std::string folder = Folder();
  // A sparse file just over 4 GiB, with marks at its start, across the 4 GiB
  // line and at its end.
  const std::string big = folder + "/big.bin";
  {
    const int fd = ::open(big.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(4 * kGiB + (1 << 20))), 0);
    WriteAt(fd, 0, "start");
    WriteAt(fd, 4 * kGiB - 3, "across");
    WriteAt(fd, 4 * kGiB + (1 << 20) - 3, "end");
    ::close(fd);
  }
  FileList files;
  for (int i = 0; i < 65600; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%05d.txt", i);
    files.push_back(test::MemoryFile(name, "file " + std::to_string(i) + "\n"));
  }
  files.push_back(OpenPosixInput(big));
  for (int i = 0; i < 3; ++i)
    files.push_back(test::MemoryFile("after-" + std::to_string(i) + ".txt", "after " + std::to_string(i) + "\n"));
  // Level 0: deflating 4 GiB would take long; the ZIP64 records are the same.
  SparseOutput out(folder + "/zip64.zip");
  WriteArchive(ArchiveFormat::kZip, files, 0, out, test::Workers());
  std::filesystem::remove(big);
}

TEST(LargeArchives, TarPastUstarSizes) {
  FileList files;
  files.push_back(test::MemoryFile("before.txt", "before\n"));
  files.push_back(test::ZeroFile("huge.bin", 8 * kGiB + 1));
  files.push_back(test::MemoryFile("after.txt", "after\n"));
  SparseOutput out(Folder() + "/huge.tar");
  WriteArchive(ArchiveFormat::kTar, files, 6, out, test::Workers());
}

}  // namespace
}  // namespace ostrel
