// Whole archives written to files and read back with the engine's listing;
// the independent tools check the same archives' bytes elsewhere.
#include "archive/merge.h"

#include <gtest/gtest.h>

#include "archive/listing.h"
#include "archive/posix_files.h"
#include "test_files.h"

namespace ostrel {
namespace {

using test::Compressible;
using test::Incompressible;
using test::MemoryFile;

std::vector<ListedEntry> Merge(const test::TempFolder& folder, ArchiveFormat format, const FileList& files,
                               int level = 6) {
  const std::string path = folder / (std::string("archive.") + FormatName(format));
  auto out = CreatePosixOutput(path);
  WriteArchive(format, files, level, *out, test::Workers());
  return ListArchive(format, path);
}

TEST(Merge, KeepsEachNameAndTheListOrder) {
  test::TempFolder folder;
  FileList files;
  for (const char* name : {"zeta.txt", "Pr\xc3\xa4sentation.txt", "alpha.txt", "empty"})
    files.push_back(MemoryFile(name, std::string(name) == "empty" ? "" : Compressible(500)));
  for (ArchiveFormat format : kAllFormats) {
    const auto entries = Merge(folder, format, files);
    ASSERT_EQ(entries.size(), files.size()) << FormatName(format);
    for (size_t i = 0; i < files.size(); ++i) {
      EXPECT_EQ(entries[i].name, files[i]->name()) << FormatName(format);
      EXPECT_EQ(entries[i].size, files[i]->size()) << FormatName(format);
      EXPECT_EQ(entries[i].mtime, files[i]->mtime()) << FormatName(format);
    }
  }
}

// The 20 bytes before ZIP's end record are where readers look for a ZIP64
// locator: a last name that ends in one's signature (control characters are
// allowed in names here) must not be taken for it. Python's zipfile refused
// such an archive as spanning disks.
TEST(Merge, ANameEndingLikeAZip64LocatorListsBack) {
  test::TempFolder folder;
  FileList files;
  files.push_back(MemoryFile("first.txt", "a"));
  files.push_back(MemoryFile(std::string("aPK\x06\x07\x01\x01\x01\x01\x01\x01\x01"), "x"));
  const auto entries = Merge(folder, ArchiveFormat::kZip, files);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].name, files[1]->name());
}

TEST(Merge, StoresWhatDeflateDoesNotShrink) {
  const struct {
    const char* what;
    std::string data;
    int level;
    const char* method;
  } cases[] = {
      {"text", Compressible(100000), 6, "deflate"},
      {"text at level 1", Compressible(100000), 1, "deflate"},
      {"text at level 0", Compressible(100000), 0, "store"},
      {"random bytes", Incompressible(100000), 6, "store"},
      {"random bytes at level 9", Incompressible(3000), 9, "store"},
      {"one byte", "x", 6, "store"},
      {"empty", "", 6, "store"},
  };
  test::TempFolder folder;
  for (const auto& c : cases) {
    FileList files;
    files.push_back(MemoryFile("f", c.data));
    const auto entries = Merge(folder, ArchiveFormat::kZip, files, c.level);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].method, c.method) << c.what;
    if (entries[0].method == "store") {
      EXPECT_EQ(entries[0].packedSize, c.data.size()) << c.what;
    } else {
      EXPECT_LT(entries[0].packedSize, c.data.size() / 4) << c.what;
    }
  }
}

TEST(Merge, LevelSetsTheGzipCompression) {
  test::TempFolder folder;
  FileList files;
  files.push_back(MemoryFile("letter.txt", Compressible(200000)));
  std::vector<size_t> sizes;
  for (int level : {0, 1, 9}) {
    Merge(folder, ArchiveFormat::kTgz, files, level);
    sizes.push_back(test::ReadAll(folder / "archive.TGZ").size());
  }
  EXPECT_GT(sizes[0], 200000u);
  EXPECT_LT(sizes[1], 200000u / 4);
  EXPECT_LE(sizes[2], sizes[1]);
}

TEST(Merge, RefusesALevelOutsideZeroToNine) {
  test::TempFolder folder;
  FileList files;
  files.push_back(MemoryFile("a", "a"));
  for (int level : {-1, 10}) {
    auto out = CreatePosixOutput(folder / "x.zip");
    EXPECT_THROW(WriteArchive(ArchiveFormat::kZip, files, level, *out, test::Workers()), ArchiveError) << level;
  }
  EXPECT_TRUE(folder.Entries().empty());
}

}  // namespace
}  // namespace ostrel
