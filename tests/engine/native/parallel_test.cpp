// Compression on many threads: the archive's bytes do not depend on how many,
// the entries' methods follow the data, and a file that changes between the
// reads of its chunks is an error, not a corrupt archive; each file is opened
// once, and only a few are read at a time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/archive/chunk.h"
#include "engine/archive/listing.h"
#include "engine/archive/merge.h"
#include "engine/archive/posix_files.h"
#include "tests/engine/native/test_files.h"

namespace ostrel {
namespace {

using test::Incompressible;
using test::MemoryFile;
using test::Prose;

FileList EdgeFiles() {
  FileList files;
  for (auto& [name, content] : test::ChunkEdgeFiles()) files.push_back(MemoryFile(name, content));
  // A folder's worth of small files, which go to the workers several at a time.
  for (int i = 0; i < 40; ++i)
    files.push_back(MemoryFile("small " + std::to_string(i), i % 3 ? Prose(1000 + 97 * i) : Incompressible(3000)));
  return files;
}

std::string Archive(const test::TempFolder& folder, ArchiveFormat format, const FileList& files, int level,
                    unsigned threads) {
  const std::string path = folder / (std::string("archive.") + FormatName(format));
  auto out = CreatePosixOutput(path);
  if (threads == 1) {
    WriteArchive(format, files, level, *out, nullptr);
  } else {
    WorkerPool pool(threads);
    WriteArchive(format, files, level, *out, &pool);
  }
  return test::ReadAll(path);
}

TEST(Parallel, TheBytesDoNotDependOnTheThreads) {
  test::TempFolder folder;
  const FileList files = EdgeFiles();
  const struct {
    ArchiveFormat format;
    int level;
  } cases[] = {{ArchiveFormat::kZip, 6}, {ArchiveFormat::kZip, 0}, {ArchiveFormat::kTgz, 6}};
  for (const auto& c : cases) {
    const std::string one = Archive(folder, c.format, files, c.level, 1);
    for (unsigned threads : {3u, 16u}) {
      EXPECT_TRUE(Archive(folder, c.format, files, c.level, threads) == one)
          << FormatName(c.format) << ", level " << c.level << ", " << threads << " threads";
    }
  }
}

TEST(Parallel, EachEntryIsStoredOrDeflatedByWhatItsChunksGave) {
  test::TempFolder folder;
  const FileList files = EdgeFiles();
  Archive(folder, ArchiveFormat::kZip, files, 6, 4);
  const auto entries = ListArchive(ArchiveFormat::kZip, folder / "archive.ZIP");
  ASSERT_EQ(entries.size(), files.size());
  auto method = [&](const std::string& name) {
    for (const auto& e : entries) {
      if (e.name == name) return e.method;
    }
    return std::string("missing");
  };
  EXPECT_EQ(method("empty"), "store");
  EXPECT_EQ(method("random, three chunks.bin"), "store");
  EXPECT_EQ(method("random, then text.bin"), "deflate");
  EXPECT_EQ(method("text, then random.bin"), "deflate");
  EXPECT_EQ(method("random, then a little text.bin"), "store");
  EXPECT_EQ(method("chunk and one.txt"), "deflate");
  EXPECT_EQ(method("repeated block.bin"), "deflate");
  for (const auto& e : entries) {
    if (e.method == "deflate") {
      EXPECT_LT(e.packedSize, e.size) << e.name;
    } else {
      EXPECT_EQ(e.packedSize, e.size) << e.name;
    }
  }
}

// Gives another byte at `offset` from the `changeAt`-th read of it on.
class ChangingFile final : public InputFile {
 public:
  ChangingFile(const std::string& data, uint64_t offset, int changeAt)
      : InputFile("changing.bin", data.size(), 1710235800),
        before_(MemoryFile(name(), data)),
        offset_(offset),
        changeAt_(changeAt) {
    std::string changed = data;
    changed[offset] = static_cast<char>(~changed[offset]);
    after_ = MemoryFile(name(), changed);
  }
  std::unique_ptr<Reader> Open() const override {
    return std::make_unique<ChangingReader>(*this, before_->Open(), after_->Open());
  }

 private:
  class ChangingReader final : public Reader {
   public:
    ChangingReader(const ChangingFile& file, std::unique_ptr<Reader> before, std::unique_ptr<Reader> after)
        : file_(file), before_(std::move(before)), after_(std::move(after)) {}
    size_t ReadAt(uint64_t offset, void* buffer, size_t size) override {
      const bool covers = offset <= file_.offset_ && file_.offset_ - offset < size;
      const bool changed = covers && ++file_.reads_ >= file_.changeAt_;
      return (changed ? after_ : before_)->ReadAt(offset, buffer, size);
    }

   private:
    const ChangingFile& file_;
    std::unique_ptr<Reader> before_;
    std::unique_ptr<Reader> after_;
  };

  std::unique_ptr<InputFile> before_;
  std::unique_ptr<InputFile> after_;
  uint64_t offset_;
  int changeAt_;
  mutable std::atomic<int> reads_{0};
};

// Counts how often each file is opened, and how many reads are under way at
// once across all of them.
struct ReadWatch {
  std::atomic<int> reading{0};
  std::atomic<int> mostAtOnce{0};
};

class WatchedFile final : public InputFile {
 public:
  WatchedFile(const std::string& name, const std::string& data, ReadWatch& watch)
      : InputFile(name, data.size(), 1710235800), data_(MemoryFile(name, data)), watch_(watch) {}
  std::unique_ptr<Reader> Open() const override {
    ++opened_;
    return std::make_unique<WatchedReader>(data_->Open(), watch_);
  }
  int Opened() const { return opened_; }

 private:
  class WatchedReader final : public Reader {
   public:
    WatchedReader(std::unique_ptr<Reader> reader, ReadWatch& watch) : reader_(std::move(reader)), watch_(watch) {}
    size_t ReadAt(uint64_t offset, void* buffer, size_t size) override {
      const int now = ++watch_.reading;
      for (int most = watch_.mostAtOnce; now > most && !watch_.mostAtOnce.compare_exchange_weak(most, now);) {
      }
      // Long enough for the other workers to pile up, were they let in.
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      const size_t got = reader_->ReadAt(offset, buffer, size);
      --watch_.reading;
      return got;
    }

   private:
    std::unique_ptr<Reader> reader_;
    ReadWatch& watch_;
  };

  std::unique_ptr<InputFile> data_;
  ReadWatch& watch_;
  mutable std::atomic<int> opened_{0};
};

TEST(Parallel, EachFileIsOpenedOnceAndOnlyAFewAreReadAtOnce) {
  test::TempFolder folder;
  ReadWatch watch;
  FileList files;
  for (int i = 0; i < 3; ++i)
    files.push_back(std::make_unique<WatchedFile>("large " + std::to_string(i), Prose(5 * kChunkSize + 7), watch));
  for (int i = 0; i < 60; ++i)
    files.push_back(std::make_unique<WatchedFile>("small " + std::to_string(i), Prose(2000 + i), watch));
  Archive(folder, ArchiveFormat::kZip, files, 6, 16);
  for (const auto& file : files) EXPECT_EQ(static_cast<const WatchedFile&>(*file).Opened(), 1) << file->name();
  EXPECT_LE(watch.mostAtOnce, 4);
  EXPECT_EQ(ListArchive(ArchiveFormat::kZip, folder / "archive.ZIP").size(), files.size());
}

TEST(Parallel, AFileThatChangesBetweenItsChunksIsAnError) {
  const struct {
    const char* what;
    std::string data;
    uint64_t offset;
    int changeAt;
  } cases[] = {
      // The second chunk's history is read again: it must be what the first read.
      {"in the history of the next chunk", Prose(2 * kChunkSize), kChunkSize - 100, 2},
      // Stored as it is, then read again as stored blocks once the text
      // shrinks: the bytes must be the ones the CRC was taken of.
      {"before the data is written again", Incompressible(kChunkSize) + Prose(kChunkSize), 10, 2},
  };
  for (const auto& c : cases) {
    test::TempFolder folder;
    FileList files;
    files.push_back(std::make_unique<ChangingFile>(c.data, c.offset, c.changeAt));
    auto out = CreatePosixOutput(folder / "changed.zip");
    EXPECT_THROW(WriteArchive(ArchiveFormat::kZip, files, 6, *out, test::Workers()), ArchiveError) << c.what;
    out.reset();
    EXPECT_TRUE(folder.Entries().empty()) << c.what;
  }
}

}  // namespace
}  // namespace ostrel
