// CreateMergedArchive as the add-in calls it: ANSI paths as comma text, the
// format from the extension, the level from the profile.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/dll/profile.h"
#include "hostapi/OstrelAPI.h"
#include "shared/text/comma_text.h"
#include "shared/win/handles.h"
#include "shared/win/long_path.h"
#include "shared/win/utf8.h"
#include "tests/engine/dll_test_util.h"
#include "tests/support/registry_util.h"
#include "tests/support/temp_dir.h"

namespace ostrel {
namespace {

using pravel::test::TempDir;

std::string Text(size_t size) {
  std::string text;
  while (text.size() < size) text += "Dear customer, please find the figures attached. ";
  return text.substr(0, size);
}

class EngineMerge : public testing::Test {
 protected:
  void SetUp() override { pravel::test::DeleteTree(HKEY_CURRENT_USER, kProfilesKey); }
  void TearDown() override { pravel::test::DeleteTree(HKEY_CURRENT_USER, kProfilesKey); }
  TempDir dir_;
};

TEST_F(EngineMerge, EachTypeByItsExtensionInAnyCase) {
  CreateDirectoryA((dir_.path() + "sub folder").c_str(), nullptr);
  const std::vector<std::string> files = {dir_.Write("sub folder\\zeta.txt", Text(3000)),
                                          dir_.Write("alpha, with comma.csv", "a,b\r\n1,2\r\n"),
                                          dir_.Write("empty.dat", "")};
  for (const char* name : {"a.zip", "b.ZIP", "c.Tar", "d.tgz", "e.TgZ"}) {
    const std::string archive = dir_.path() + name;
    ASSERT_TRUE(test::Merge(archive, files)) << name;
    EXPECT_EQ(test::Names(archive), (std::vector<std::string>{"zeta.txt", "alpha, with comma.csv", "empty.dat"}))
        << name;
  }
  EXPECT_EQ(pravel::test::ReadFile(dir_.path() + "b.ZIP").substr(0, 4), "PK\3\4");
  EXPECT_EQ(pravel::test::ReadFile(dir_.path() + "c.Tar").substr(257, 6), std::string("ustar\0", 6));
  EXPECT_EQ(pravel::test::ReadFile(dir_.path() + "d.tgz").substr(0, 2), "\x1f\x8b");
  // Nothing else is left beside the archives.
  EXPECT_EQ(test::FolderEntries(dir_.path()),
            (std::vector<std::string>{"a.zip", "alpha, with comma.csv", "b.ZIP", "c.Tar", "d.tgz", "e.TgZ",
                                      "empty.dat", "sub folder"}));
}

TEST_F(EngineMerge, AnsiNamesBecomeUtf8Entries) {
  // "Präsentation.txt" and "Résumé.txt" in code page 1252.
  const std::vector<std::string> files = {dir_.Write("Pr\xe4sentation.txt", Text(100)),
                                          dir_.Write("R\xe9sum\xe9.txt", Text(100))};
  for (const char* name : {"n.zip", "n.tar", "n.tgz"}) {
    const std::string archive = dir_.path() + name;
    ASSERT_TRUE(test::Merge(archive, files)) << name;
    EXPECT_EQ(test::Names(archive),
              (std::vector<std::string>{"Pr\xc3\xa4sentation.txt", "R\xc3\xa9sum\xc3\xa9.txt"}))
        << name;
  }
}

// With kOstrelMergeUtf8 the paths are UTF-8: names outside the system code
// page, in the archive path too, arrive exactly. Without it the same bytes are
// ANSI, and a name the code page cannot spell is not found.
TEST_F(EngineMerge, Utf8FlagTakesAnyName) {
  const std::vector<std::string> names = {"\xe6\x8a\xa5\xe5\x91\x8a.pdf",                  // Chinese
                                          "\xce\x91\xce\xbd\xce\xb1\xcf\x86\xce\xbf\xcf\x81\xce\xac.txt",  // Greek
                                          "\xd0\x9e\xd1\x82\xd1\x87\xd1\x91\xd1\x82.doc",      // Cyrillic
                                          "\xf0\x9f\x98\x80 smile.txt", "Pr\xc3\xa4sentation.txt"};
  const std::string folder = dir_.path() + "\xd0\xbf\xd0\xb0\xd0\xbf\xd0\xba\xd0\xb0\\";
  ASSERT_TRUE(CreateDirectoryW(pravel::Utf8ToWide(folder).c_str(), nullptr));
  std::vector<std::string> files;
  for (const std::string& name : names) {
    const std::string path = folder + name;
    pravel::FileHandle out(CreateFileW(pravel::Utf8ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0,
                                       nullptr));
    ASSERT_TRUE(out) << path;
    DWORD put = 0;
    ASSERT_TRUE(WriteFile(out.Get(), name.data(), static_cast<DWORD>(name.size()), &put, nullptr));
    files.push_back(path);
  }
  const std::string list = pravel::WriteCommaText(files);
  for (const char* type : {"zip", "tar", "tgz"}) {
    const std::string archive = folder + "\xe5\xbd\x92\xe6\xa1\xa3." + type;
    LoadPlugIns();
    const int32_t merged = CreateMergedArchive(archive.c_str(), kOstrelMergeUtf8, list.c_str(), "Shell");
    const int32_t asAnsi = CreateMergedArchive((dir_.path() + "ansi." + type).c_str(), 0, list.c_str(), "Shell");
    FreePlugIns();
    ASSERT_NE(merged, 0) << type;
    EXPECT_EQ(asAnsi, 0) << type;
    // Listed through a name the listing can open.
    const std::string copy = dir_.path() + "copy." + type;
    ASSERT_TRUE(CopyFileW(pravel::Utf8ToWide(archive).c_str(), pravel::Utf8ToWide(copy).c_str(), FALSE));
    EXPECT_EQ(test::Names(copy), names) << type;
  }
}

TEST_F(EngineMerge, TheProfileSetsTheLevelOfItsType) {
  const std::vector<std::string> files = {dir_.Write("letter.txt", Text(100000))};
  const std::string zip = dir_.path() + "attachment.zip";
  const std::string tgz = dir_.path() + "attachment.tgz";

  ASSERT_TRUE(test::Merge(zip, files));
  EXPECT_EQ(test::Entries(zip)[0].method, "deflate");

  ASSERT_TRUE(WriteCompressionLevel("ZIP", "Shell", 0));
  ASSERT_TRUE(test::Merge(zip, files));
  EXPECT_EQ(test::Entries(zip)[0].method, "store");
  // Another profile, and another type in the same profile, keep the default.
  ASSERT_TRUE(test::Merge(zip, files, "Other"));
  EXPECT_EQ(test::Entries(zip)[0].method, "deflate");
  ASSERT_TRUE(test::Merge(tgz, files));
  EXPECT_LT(pravel::test::ReadFile(tgz).size(), 10000u);

  ASSERT_TRUE(WriteCompressionLevel("TGZ", "Shell", 0));
  ASSERT_TRUE(test::Merge(tgz, files));
  EXPECT_GT(pravel::test::ReadFile(tgz).size(), 100000u);
}

// Bits 8 to 15 of the flags are the number of threads (0: one per
// processor); the archive is the same for every number.
TEST_F(EngineMerge, TheNumberOfThreadsChangesNotTheBytes) {
  std::string random(300000, '\0');
  uint32_t x = 12345;
  for (char& c : random) c = static_cast<char>((x = x * 1103515245 + 12345) >> 24);
  std::vector<std::string> files = {dir_.Write("letter.txt", Text(600000)), dir_.Write("photo.jpg", random),
                                    dir_.Write("empty.txt", "")};
  for (int i = 0; i < 20; ++i) files.push_back(dir_.Write("note " + std::to_string(i) + ".txt", Text(500 * i + 1)));
  for (const char* name : {"threads.zip", "threads.tgz"}) {
    const std::string archive = dir_.path() + name;
    ASSERT_TRUE(test::Merge(archive, files, "Shell", 1)) << name;
    const std::string one = pravel::test::ReadFile(archive);
    for (int32_t threads : {3, 0, 16}) {
      ASSERT_TRUE(test::Merge(archive, files, "Shell", threads)) << name;
      EXPECT_TRUE(pravel::test::ReadFile(archive) == one) << name << ", " << threads << " threads";
    }
  }
}

TEST_F(EngineMerge, ReplacesAnEarlierArchive) {
  const std::string archive = dir_.path() + "attachment.zip";
  dir_.Write("attachment.zip", "the archive of an earlier send");
  ASSERT_TRUE(test::Merge(archive, {dir_.Write("new.txt", "new")}));
  EXPECT_EQ(test::Names(archive), std::vector<std::string>{"new.txt"});
}

// Beyond MAX_PATH (260 characters): a name of 255 characters in a folder of
// about the add-in's work folder's length, and an archive beside it, as the
// long paths the engine makes of them; "/" for "\\" too.
TEST_F(EngineMerge, PathsBeyondMaxPath) {
  const std::string folder = dir_.path() + std::string(100, 'f') + "\\";
  ASSERT_TRUE(CreateDirectoryW(pravel::LongPath(pravel::Utf8ToWide(folder)).c_str(), nullptr));
  const std::string name = std::string(251, 'n') + ".txt";
  const std::vector<std::string> files = {folder + name, folder + "short.txt"};
  for (const std::string& file : files) {
    pravel::FileHandle out(CreateFileW(pravel::LongPath(pravel::Utf8ToWide(file)).c_str(), GENERIC_WRITE, 0, nullptr,
                                       CREATE_NEW, 0, nullptr));
    ASSERT_TRUE(out) << file;
    DWORD put = 0;
    ASSERT_TRUE(WriteFile(out.Get(), file.data(), static_cast<DWORD>(file.size()), &put, nullptr));
  }
  ASSERT_GT(files[0].size(), 360u);
  std::string slashes = files[1];
  for (char& c : slashes) c = c == '\\' ? '/' : c;
  const std::string archive = folder + std::string(240, 'z') + ".zip";
  ASSERT_TRUE(test::Merge(archive, {files[0], slashes}));
  const std::vector<ListedEntry> entries = test::Entries(archive);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, name);
  EXPECT_EQ(entries[0].size, files[0].size());
  EXPECT_EQ(entries[1].name, "short.txt");
  EXPECT_EQ(test::FolderEntries(folder), (std::vector<std::string>{name, "short.txt", std::string(240, 'z') + ".zip"}));
}

// Two entries for one file would stand for two files: the list is refused.
TEST_F(EngineMerge, AFileListedTwiceIsRefused) {
  const std::string file = dir_.Write("twice.txt", "twice");
  const std::string archive = dir_.path() + "attachment.zip";
  EXPECT_FALSE(test::Merge(archive, {file, file}));
  EXPECT_FALSE(pravel::test::FileExists(archive));
}

// Where letter case makes two files (a Unix folder as Wine shows it), they
// are two files, not one named twice: refused as two of one name, since one
// would replace the other when the archive is extracted on Windows.
TEST_F(EngineMerge, TwoFilesWhoseNamesDifferOnlyInCaseAreTwoFilesOfOneName) {
  const char* faultFiles = std::getenv("OSTREL_FAULT_FILES");
  if (!faultFiles) GTEST_SKIP() << "OSTREL_FAULT_FILES names the folder that holds both";
  std::string folder = std::string("Z:") + faultFiles + "/case/";
  for (char& c : folder) c = c == '/' ? '\\' : c;
  const std::string archive = dir_.path() + "attachment.zip";
  const std::string files = pravel::WriteCommaText({folder + "label.html", folder + "Label.html"});
  LoadPlugIns();
  EXPECT_EQ(CreateMergedArchive(archive.c_str(), 0, files.c_str(), "Shell"), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  FreePlugIns();
  EXPECT_FALSE(pravel::test::FileExists(archive));
}

}  // namespace
}  // namespace ostrel
