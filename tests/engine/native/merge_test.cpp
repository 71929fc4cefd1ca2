// Whole archives written to files and read back with the engine's listing;
// the independent tools check the same archives' bytes elsewhere.
#include "engine/archive/merge.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/archive/listing.h"
#include "engine/archive/posix_files.h"
#include "tests/engine/native/test_files.h"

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

// ZIP's bit 11 says that a name is UTF-8. A name whose bytes are not (a
// native file's name in another encoding) must not carry it: readers such as
// Python's zipfile then refuse the whole archive.
TEST(Merge, ZipFlagsOnlyNamesThatAreUtf8) {
  const struct {
    const char* name;
    bool flagged;
  } cases[] = {
      {"plain.txt", false},
      {"Pr\xc3\xa4sentation.txt", true},
      {"\xe6\x8a\xa5\xe5\x91\x8a.pdf", true},
      {"\xf0\x9f\x98\x80.txt", true},
      {"Pr\xe4sentation.txt", false},      // Latin-1
      {"cut\xe6\x8a.txt", false},          // a character cut short
      {"\xc0\xaf.txt", false},             // an overlong "/"
      {"\xed\xa0\x80.txt", false},        // a surrogate
      {"\xf4\x90\x80\x80.txt", false},    // past U+10FFFF
  };
  test::TempFolder folder;
  FileList files;
  for (const auto& c : cases) files.push_back(MemoryFile(c.name, c.name));
  const std::string path = folder / "names.zip";
  {
    auto out = CreatePosixOutput(path);
    WriteArchive(ArchiveFormat::kZip, files, 6, *out, test::Workers());
  }
  const std::string zip = test::ReadAll(path);
  auto u16 = [&](size_t at) { return static_cast<unsigned>(static_cast<uint8_t>(zip[at])) | static_cast<uint8_t>(zip[at + 1]) << 8; };
  // Each name's local header (signature PK\3\4) and central header (PK\1\2).
  for (const auto& c : cases) {
    const std::string name = c.name;
    int seen = 0;
    for (size_t at = zip.find(name); at != std::string::npos; at = zip.find(name, at + 1)) {
      if (at >= 30 && zip.compare(at - 30, 4, "PK\3\4") == 0) {
        EXPECT_EQ((u16(at - 30 + 6) & 0x800) != 0, c.flagged) << "local header of " << name;
        ++seen;
      } else if (at >= 46 && zip.compare(at - 46, 4, "PK\1\2") == 0) {
        EXPECT_EQ((u16(at - 46 + 8) & 0x800) != 0, c.flagged) << "central header of " << name;
        ++seen;
      }
    }
    EXPECT_EQ(seen, 2) << name;
  }
  // And an independent reader takes the whole archive, every entry intact.
  const std::string check = "python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                            "sys.exit(len(z.infolist()) != " + std::to_string(std::size(cases)) +
                            " or z.testzip() is not None)\" '" + path + "'";
  EXPECT_EQ(std::system(check.c_str()), 0) << check;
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

// Each format is read by its own lister, which refuses another format's
// archive rather than list what is not in it. zlib reads a plain file as it
// is, so one tar reader took a TAR and a TGZ alike; and a stored ZIP of zeros
// read as a tar gave one entry named after the ZIP's first bytes, its data
// passing for the end of the tar.
TEST(ListArchive, ReadsEachFormatByItsOwnListerAndRefusesTheOthers) {
  test::TempFolder folder;
  FileList files;
  files.push_back(MemoryFile("blank.bin", std::string(4096, '\0')));
  for (ArchiveFormat written : kAllFormats) {
    Merge(folder, written, files, 0);
    const std::string path = folder / (std::string("archive.") + FormatName(written));
    for (ArchiveFormat read : kAllFormats) {
      const std::string what = std::string(FormatName(written)) + " read as " + FormatName(read);
      if (read == written) {
        ASSERT_EQ(ListArchive(read, path).size(), 1u) << what;
      } else {
        EXPECT_THROW(ListArchive(read, path), ArchiveError) << what;
      }
    }
  }
}

}  // namespace
}  // namespace ostrel
