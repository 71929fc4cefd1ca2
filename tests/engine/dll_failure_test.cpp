// Every way CreateMergedArchive can fail returns 0, leaves no file at the
// archive path and keeps a file that was there before; no temporary file
// stays behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "OstrelAPI.h"
#include "dll_test_util.h"
#include "temp_dir.h"
#include "text/comma_text.h"
#include "win/handles.h"

namespace ostrel {
namespace {

using pravel::test::ReadFile;
using pravel::test::TempDir;

constexpr char kEarlier[] = "the archive of an earlier send";

struct Failure {
  const char* what;
  // Makes the case's file list (comma text) in `dir`; may keep handles open
  // in `held` for as long as the call runs.
  std::function<std::string(const TempDir& dir, std::vector<pravel::FileHandle>& held)> files;
  const char* archive = "attachment.zip";
};

pravel::FileHandle Open(const std::string& path, DWORD access, DWORD share) {
  return pravel::FileHandle(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr));
}

std::string One(const std::string& path) { return pravel::WriteCommaText({path}); }

const Failure kFailures[] = {
    {"empty list", [](const TempDir&, auto&) { return std::string(); }},
    {"only blanks", [](const TempDir&, auto&) { return std::string("  \t "); }},
    {"empty item", [](const TempDir& d, auto&) { return d.Write("a.txt", "a") + ","; }},
    {"missing file",
     [](const TempDir& d, auto&) { return pravel::WriteCommaText({d.Write("a.txt", "a"), d.path() + "gone.txt"}); }},
    {"folder as a file",
     [](const TempDir& d, auto&) {
       CreateDirectoryA((d.path() + "folder").c_str(), nullptr);
       return One(d.path() + "folder");
     }},
    {"file held open by another without sharing",
     [](const TempDir& d, auto& held) {
       const std::string file = d.Write("locked.txt", "locked");
       held.push_back(Open(file, GENERIC_READ | GENERIC_WRITE, 0));
       return pravel::WriteCommaText({d.Write("a.txt", "a"), file});
     }},
    // Listed with no bytes, it turns out to have some when read: the archive
    // is already being written then.
    {"file that changes while it is read",
     [](const TempDir& d, auto&) {
       return pravel::WriteCommaText({d.Write("a.txt", std::string(3 << 20, 'a')), "Z:\\proc\\self\\status"});
     }},
    {"extension it cannot create", [](const TempDir& d, auto&) { return One(d.Write("a.txt", "a")); },
     "attachment.rar"},
    {"no extension", [](const TempDir& d, auto&) { return One(d.Write("a.txt", "a")); }, "attachment"},
    {"type name before another extension", [](const TempDir& d, auto&) { return One(d.Write("a.txt", "a")); },
     "attachment.zip.tmp"},
    {"target folder missing", [](const TempDir& d, auto&) { return One(d.Write("a.txt", "a")); },
     "missing\\attachment.zip"},
};

class EngineFailure : public testing::Test {
 protected:
  void SetUp() override { LoadPlugIns(); }
  void TearDown() override { FreePlugIns(); }
};

TEST_F(EngineFailure, ReturnsZeroLeavesNothingAndKeepsTheEarlierArchive) {
  for (const Failure& f : kFailures) {
    for (bool earlier : {false, true}) {
      TempDir dir;
      std::vector<pravel::FileHandle> held;
      const std::string files = f.files(dir, held);
      const std::string archive = dir.path() + f.archive;
      const bool canHoldEarlier = std::string(f.archive).find('\\') == std::string::npos;
      if (earlier && !canHoldEarlier) continue;
      if (earlier) dir.Write(f.archive, kEarlier);
      const std::vector<std::string> before = test::FolderEntries(dir.path());
      const std::string what = std::string(f.what) + (earlier ? ", earlier archive" : "");

      EXPECT_EQ(CreateMergedArchive(archive.c_str(), 0, files.c_str(), "Shell"), 0) << what;
      EXPECT_EQ(test::FolderEntries(dir.path()), before) << what;
      if (earlier) {
        EXPECT_EQ(ReadFile(archive), kEarlier) << what;
      } else {
        EXPECT_FALSE(pravel::test::FileExists(archive)) << what;
      }
    }
  }
}

TEST_F(EngineFailure, ATargetThatCannotBeReplaced) {
  TempDir dir;
  const std::string files = One(dir.Write("a.txt", "a"));

  const std::string folder = dir.path() + "folder.zip";
  CreateDirectoryA(folder.c_str(), nullptr);
  EXPECT_EQ(CreateMergedArchive(folder.c_str(), 0, files.c_str(), "Shell"), 0);
  EXPECT_TRUE(pravel::test::FolderExists(folder));
  EXPECT_TRUE(test::FolderEntries(folder).empty());

  const std::string readOnly = dir.Write("read-only.zip", kEarlier);
  SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(CreateMergedArchive(readOnly.c_str(), 0, files.c_str(), "Shell"), 0);
  SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ReadFile(readOnly), kEarlier);

  const std::string open = dir.Write("open.zip", kEarlier);
  {
    pravel::FileHandle reader = Open(open, GENERIC_READ, FILE_SHARE_READ);
    EXPECT_EQ(CreateMergedArchive(open.c_str(), 0, files.c_str(), "Shell"), 0);
  }
  EXPECT_EQ(ReadFile(open), kEarlier);

  EXPECT_EQ(test::FolderEntries(dir.path()),
            (std::vector<std::string>{"a.txt", "folder.zip", "open.zip", "read-only.zip"}));
}

TEST_F(EngineFailure, MissingArguments) {
  TempDir dir;
  const std::string files = One(dir.Write("a.txt", "a"));
  const std::string archive = dir.path() + "attachment.zip";
  EXPECT_EQ(CreateMergedArchive(nullptr, 0, files.c_str(), "Shell"), 0);
  EXPECT_EQ(CreateMergedArchive(archive.c_str(), 0, nullptr, "Shell"), 0);
  EXPECT_FALSE(pravel::test::FileExists(archive));
  // Without a profile the default level applies.
  EXPECT_NE(CreateMergedArchive(archive.c_str(), 0, files.c_str(), nullptr), 0);
}

TEST(EngineUnloaded, CreatesNothing) {
  TempDir dir;
  const std::string files = One(dir.Write("a.txt", "a"));
  const std::string archive = dir.path() + "attachment.zip";
  EXPECT_EQ(CreateMergedArchive(archive.c_str(), 0, files.c_str(), "Shell"), 0);
  LoadPlugIns();
  FreePlugIns();
  EXPECT_EQ(CreateMergedArchive(archive.c_str(), 0, files.c_str(), "Shell"), 0);
  EXPECT_FALSE(pravel::test::FileExists(archive));
}

}  // namespace
}  // namespace ostrel
