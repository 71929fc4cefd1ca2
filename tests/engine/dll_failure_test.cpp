// Every way CreateMergedArchive can fail returns 0, leaves no file at the
// archive path and keeps a file that was there before; no temporary file
// stays behind; GetLastError gives the cause, and one trace line says it.
// Paths and lists that once went wrong without failing make what they name.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "hostapi/OstrelAPI.h"
#include "shared/text/comma_text.h"
#include "shared/win/handles.h"
#include "tests/engine/dll_test_util.h"
#include "tests/support/debug_output.h"
#include "tests/support/temp_dir.h"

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
  DWORD error;  // what GetLastError gives after the call
  const char* archive = "attachment.zip";
  // The archive in a folder of the Unix side's fault files (fault_files.sh)
  // instead of the case's own; the case is skipped where it is missing.
  const char* faultFolder = nullptr;
  // A file the case needs from the system; the case is skipped without it.
  const char* needs = nullptr;
  int32_t flags = 0;  // CreateMergedArchive's
};

// The Unix side's fault files, as Windows names them.
std::string FaultFile(const std::string& name) {
  const char* dir = std::getenv("OSTREL_FAULT_FILES");
  std::string path = std::string("Z:") + (dir ? dir : "/nonexistent") + "/" + name;
  for (char& c : path) c = c == '/' ? '\\' : c;
  return path;
}

pravel::FileHandle Open(const std::string& path, DWORD access, DWORD share) {
  return pravel::FileHandle(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr));
}

std::string One(const std::string& path) { return pravel::WriteCommaText({path}); }

// Two different files below the folder, at `first` and `second` ("d1\\a.txt").
std::string TwoOfOneName(const TempDir& d, const std::string& first, const std::string& second) {
  std::vector<std::string> paths;
  for (const std::string& name : {first, second}) {
    CreateDirectoryA((d.path() + name.substr(0, name.find('\\'))).c_str(), nullptr);
    paths.push_back(d.Write(name, name));
  }
  return pravel::WriteCommaText(paths);
}

std::string OneFile(const TempDir& dir, std::vector<pravel::FileHandle>&) { return One(dir.Write("a.txt", "a")); }

const Failure kFailures[] = {
    {"empty list", [](const TempDir&, auto&) { return std::string(); }, ERROR_INVALID_PARAMETER},
    {"only blanks", [](const TempDir&, auto&) { return std::string("  \t "); }, ERROR_INVALID_PARAMETER},
    {"empty item between two",
     [](const TempDir& d, auto&) { return d.Write("a.txt", "a") + ",," + d.Write("b.txt", "b"); },
     ERROR_PATH_NOT_FOUND},
    {"lone comma", [](const TempDir&, auto&) { return std::string(","); }, ERROR_PATH_NOT_FOUND},
    {"missing file",
     [](const TempDir& d, auto&) { return pravel::WriteCommaText({d.Write("a.txt", "a"), d.path() + "gone.txt"}); },
     ERROR_FILE_NOT_FOUND},
    {"folder as a file",
     [](const TempDir& d, auto&) {
       CreateDirectoryA((d.path() + "folder").c_str(), nullptr);
       return One(d.path() + "folder");
     },
     ERROR_INVALID_PARAMETER},
    {"file held open by another without sharing",
     [](const TempDir& d, auto& held) {
       const std::string file = d.Write("locked.txt", "locked");
       held.push_back(Open(file, GENERIC_READ | GENERIC_WRITE, 0));
       return pravel::WriteCommaText({d.Write("a.txt", "a"), file});
     },
     ERROR_SHARING_VIOLATION},
    // Listed with no bytes, it turns out to have some when read: the archive
    // is already being written then.
    {"file that changes while it is read",
     [](const TempDir& d, auto&) {
       return pravel::WriteCommaText({d.Write("a.txt", std::string(3 << 20, 'a')), "Z:\\proc\\self\\status"});
     },
     ERROR_INVALID_DATA},
    // Listed at 4,096 bytes, it has fewer when read.
    {"file that shrinks while it is read",
     [](const TempDir& d, auto&) {
       return pravel::WriteCommaText({d.Write("a.txt", "a"), "Z:\\sys\\kernel\\profiling"});
     },
     ERROR_INVALID_DATA, "attachment.zip", nullptr, "Z:\\sys\\kernel\\profiling"},
    {"the same file twice, in another case",
     [](const TempDir& d, auto&) {
       const std::string a = d.Write("twice.txt", "a");
       return pravel::WriteCommaText({a, d.path() + "TWICE.TXT"});
     },
     ERROR_INVALID_PARAMETER},
    // Extracted, one would take the other's place: the names are compared
    // as Windows compares them, whatever the volume they come from.
    {"two files of one name in two folders",
     [](const TempDir& d, auto&) { return TwoOfOneName(d, "d1\\a.txt", "d2\\a.txt"); }, ERROR_ALREADY_EXISTS},
    {"two files of one name in two folders, in a TAR",
     [](const TempDir& d, auto&) { return TwoOfOneName(d, "d1\\a.txt", "d2\\a.txt"); }, ERROR_ALREADY_EXISTS,
     "attachment.tar"},
    {"two files of one name in another letter case, in two folders",
     [](const TempDir& d, auto&) { return TwoOfOneName(d, "d1\\a.txt", "d2\\A.TXT"); }, ERROR_ALREADY_EXISTS},
    {"two files of one name in another letter case, in two folders, in a TAR",
     [](const TempDir& d, auto&) { return TwoOfOneName(d, "d1\\a.txt", "d2\\A.TXT"); }, ERROR_ALREADY_EXISTS,
     "attachment.tar"},
    // Wine's view of a Unix folder holds both.
    {"two files of one name in another letter case, in one folder",
     [](const TempDir&, auto&) {
       return pravel::WriteCommaText({FaultFile("case\\label.html"), FaultFile("case\\Label.html")});
     },
     ERROR_ALREADY_EXISTS, "attachment.zip", "case"},
    {"two files of one name in another letter case, in one folder, in a TAR",
     [](const TempDir&, auto&) {
       return pravel::WriteCommaText({FaultFile("case\\label.html"), FaultFile("case\\Label.html")});
     },
     ERROR_ALREADY_EXISTS, "attachment.tar", "case"},
    // "a.txt." opens "a.txt", and enters under that name.
    {"two files of one name in two folders, one with a trailing dot",
     [](const TempDir& d, auto&) {
       CreateDirectoryA((d.path() + "d1").c_str(), nullptr);
       CreateDirectoryA((d.path() + "d2").c_str(), nullptr);
       return pravel::WriteCommaText({d.Write("d1\\a.txt", "1"), d.Write("d2\\a.txt", "2") + "."});
     },
     ERROR_ALREADY_EXISTS},
    // Windows opens "twice.txt" by both paths.
    {"the same file twice, once with a trailing dot",
     [](const TempDir& d, auto&) {
       const std::string a = d.Write("twice.txt", "a");
       return pravel::WriteCommaText({a, a + "."});
     },
     ERROR_INVALID_PARAMETER},
    {"the same file twice, once with a trailing blank",
     [](const TempDir& d, auto&) {
       const std::string a = d.Write("twice.txt", "a");
       return pravel::WriteCommaText({a + " ", a});
     },
     ERROR_INVALID_PARAMETER},
    {"a FIFO", [](const TempDir&, auto&) { return One(FaultFile("fifo")); }, ERROR_INVALID_PARAMETER},
    {"a device", [](const TempDir&, auto&) { return One("Z:\\dev\\zero"); }, ERROR_INVALID_PARAMETER},
    {"a dangling link", [](const TempDir&, auto&) { return One(FaultFile("dangling")); }, ERROR_FILE_NOT_FOUND},
    {"the target's volume fills up",
     [](const TempDir& d, auto&) { return One(d.Write("big.bin", std::string(600 * 1024, 'x'))); }, ERROR_DISK_FULL,
     "attachment.tar", "small volume"},
    {"extension it cannot create", [](const TempDir& d, auto&) { return One(d.Write("a.txt", "a")); },
     ERROR_INVALID_PARAMETER, "attachment.rar"},
    {"no extension", [](const TempDir& d, auto&) { return One(d.Write("a.txt", "a")); }, ERROR_INVALID_PARAMETER,
     "attachment"},
    {"type name before another extension", [](const TempDir& d, auto&) { return One(d.Write("a.txt", "a")); },
     ERROR_INVALID_PARAMETER, "attachment.zip.tmp"},
    {"target folder missing", [](const TempDir& d, auto&) { return One(d.Write("a.txt", "a")); },
     ERROR_DIRECTORY, "missing\\attachment.zip"},
    // Only bit 0 and bits 8 to 15 mean something; a bit beyond them is a
    // request this engine would not carry out.
    {.what = "flags with every bit", .files = OneFile, .error = ERROR_INVALID_PARAMETER, .flags = -1},
    {.what = "flags with bits 16 to 30 besides UTF-8",
     .files = OneFile,
     .error = ERROR_INVALID_PARAMETER,
     .flags = 0x7FFF0001},
    {.what = "flags with bit 1", .files = OneFile, .error = ERROR_INVALID_PARAMETER, .flags = 0x2},
    {.what = "flags with bit 7 and threads",
     .files = OneFile,
     .error = ERROR_INVALID_PARAMETER,
     .flags = 0x80 | OstrelMergeThreads(2)},
    {.what = "flags with bit 16", .files = OneFile, .error = ERROR_INVALID_PARAMETER, .flags = 0x10000},
    {.what = "flags with bit 31",
     .files = OneFile,
     .error = ERROR_INVALID_PARAMETER,
     .flags = static_cast<int32_t>(0x80000000u)},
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
      const std::string folder = f.faultFolder ? FaultFile(f.faultFolder) + "\\" : dir.path();
      if ((f.faultFolder && !pravel::test::FolderExists(folder)) || (f.needs && !pravel::test::FileExists(f.needs))) {
        std::printf("skipped (cannot be made here): %s\n", f.what);
        continue;
      }
      const std::string archive = folder + f.archive;
      const bool canHoldEarlier = std::string(f.archive).find('\\') == std::string::npos;
      if (earlier && !canHoldEarlier) continue;
      if (earlier) {
        pravel::FileHandle file(CreateFileA(archive.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD put = 0;
        WriteFile(file.Get(), kEarlier, sizeof kEarlier - 1, &put, nullptr);
      }
      const std::vector<std::string> before = test::FolderEntries(folder);
      const std::string what = std::string(f.what) + (earlier ? ", earlier archive" : "");

      pravel::test::DebugOutput trace;
      SetLastError(0);
      EXPECT_EQ(CreateMergedArchive(archive.c_str(), f.flags, files.c_str(), "Shell"), 0) << what;
      const DWORD error = GetLastError();
      EXPECT_EQ(error, f.error) << what;
      const auto lines = trace.Lines();
      EXPECT_EQ(lines.size(), 1u) << what;
      if (!lines.empty()) {
        EXPECT_EQ(lines[0].rfind("Pravel: CreateMergedArchive failed (error " + std::to_string(f.error) + "): ", 0), 0u)
            << what << ": " << lines[0];
      }
      EXPECT_EQ(test::FolderEntries(folder), before) << what;
      if (earlier) {
        EXPECT_EQ(ReadFile(archive), kEarlier) << what;
        DeleteFileA(archive.c_str());
      } else {
        EXPECT_FALSE(pravel::test::FileExists(archive)) << what;
      }
    }
  }
}

// Paths and lists that once made the wrong archive or none. Each makes the
// archive of the files Windows opens by those paths, named as Windows names
// them: a trailing dot or blank is no part of a file's name, and an empty
// item at the end of the list names nothing, whether a blank follows the
// comma or not.
struct OnceWrong {
  const char* what;
  // Writes the case's files in `dir` and makes its list (comma text).
  std::function<std::string(const TempDir& dir)> files;
  std::vector<std::pair<std::string, uint64_t>> entries;  // names and sizes
  int32_t flags = 0;
};

const OnceWrong kOnceWrong[] = {
    {"a trailing dot", [](const TempDir& d) { return One(d.Write("a.txt", "a") + "."); }, {{"a.txt", 1}}},
    {"a trailing blank", [](const TempDir& d) { return One(d.Write("a.txt", "a") + " "); }, {{"a.txt", 1}}},
    {"trailing dots and blanks", [](const TempDir& d) { return One(d.Write("a.txt", "a") + ". . "); },
     {{"a.txt", 1}}},
    {"dots and blanks inside a name stay",
     [](const TempDir& d) { return One(d.Write("a. b .txt", "a") + "."); },
     {{"a. b .txt", 1}}},
    {"a dot after one name, a blank after another",
     [](const TempDir& d) {
       return pravel::WriteCommaText({d.Write("a.txt", "a") + ".", d.Write("b", "bb") + " "});
     },
     {{"a.txt", 1}, {"b", 2}}},
    {"an empty last item", [](const TempDir& d) { return d.Write("a.txt", "a") + ","; }, {{"a.txt", 1}}},
    {"an empty last item after a blank", [](const TempDir& d) { return d.Write("a.txt", "a") + ", "; },
     {{"a.txt", 1}}},
    {"a blank before the last comma", [](const TempDir& d) { return d.Write("a.txt", "a") + " ,"; },
     {{"a.txt", 1}}},
    {"two files and an empty last item",
     [](const TempDir& d) { return d.Write("a.txt", "a") + "," + d.Write("b.txt", "bb") + ","; },
     {{"a.txt", 1}, {"b.txt", 2}}},
    {"every flag the engine knows", [](const TempDir& d) { return One(d.Write("a.txt", "a")); }, {{"a.txt", 1}},
     kOstrelMergeUtf8 | OstrelMergeThreads(255)},
};

TEST_F(EngineFailure, PathsAndListsThatOnceWentWrongMakeWhatWindowsOpens) {
  for (const OnceWrong& c : kOnceWrong) {
    for (const char* type : {"zip", "tar", "tgz"}) {
      TempDir dir;
      const std::string files = c.files(dir);
      const std::string archive = dir.path() + "attachment." + type;
      const std::string what = std::string(c.what) + ", " + type;
      pravel::test::DebugOutput trace;
      EXPECT_NE(CreateMergedArchive(archive.c_str(), c.flags, files.c_str(), "Shell"), 0) << what;
      EXPECT_EQ(trace.Lines(), std::vector<std::string>{}) << what;
      std::vector<std::pair<std::string, uint64_t>> entries;
      if (pravel::test::FileExists(archive)) {
        for (const ListedEntry& e : test::Entries(archive)) entries.emplace_back(e.name, e.size);
      }
      EXPECT_EQ(entries, c.entries) << what;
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
