// Archives merged through the DLL for the independent tools, which read them
// back natively (the engine_check_* entries): the project's fixtures, with
// names in code page 1252, paths as Windows takes them, its samples and each
// corpus set that is there, named in UTF-8.
// OSTREL_ARCHIVES, OSTREL_FIXTURES, OSTREL_SAMPLES and OSTREL_CORPUS give the
// folders as Unix paths.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "hostapi/OstrelAPI.h"
#include "shared/text/comma_text.h"
#include "shared/win/handles.h"
#include "shared/win/long_path.h"
#include "shared/win/utf8.h"
#include "tests/engine/dll_test_util.h"
#include "tests/support/temp_dir.h"

namespace ostrel {
namespace {

const char* const kTypes[] = {"zip", "tar", "tgz"};

// Merges `files` into OUT\SET.zip, .tar and .tgz, none of them left from
// before; `flags` as CreateMergedArchive takes them.
void MergeEach(const std::string& out, const std::string& set, const std::vector<std::string>& files,
               int32_t flags = 0) {
  for (const char* type : kTypes) {
    const std::string archive = out + "\\" + set + "." + type;
    DeleteFileA(archive.c_str());
    LoadPlugIns();
    EXPECT_NE(CreateMergedArchive(archive.c_str(), flags, pravel::WriteCommaText(files).c_str(), "Shell"), 0)
        << archive;
    FreePlugIns();
  }
}

// The files directly in `folder`, by their UTF-8 paths (sample names may be
// in any script), sorted; one equal to an earlier one in ASCII letter case
// is left out, as the tools' check leaves it out: the engine refuses two such
// files (Wine's view of a Unix folder may hold "label.html" and "Label.html").
std::vector<std::string> FilesOf(const std::string& folder) {
  std::vector<std::string> files;
  WIN32_FIND_DATAW entry;
  pravel::FindHandle search(FindFirstFileW(pravel::Utf8ToWide(folder + "\\*").c_str(), &entry));
  if (!search) return files;
  do {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      files.push_back(folder + "\\" + pravel::WideToUtf8(entry.cFileName));
  } while (FindNextFileW(search.Get(), &entry));
  std::sort(files.begin(), files.end());
  std::set<std::string> seen;
  std::vector<std::string> kept;
  for (const std::string& file : files) {
    std::string upper = file;
    for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (seen.insert(upper).second) kept.push_back(file);
  }
  return kept;
}

TEST(ArchivesForTools, Fixtures) {
  const std::string out = test::WinePathFromEnv("OSTREL_ARCHIVES");
  const std::string fixtures = test::WinePathFromEnv("OSTREL_FIXTURES");
  ASSERT_FALSE(out.empty());
  ASSERT_FALSE(fixtures.empty());
  const std::string folder = out + "\\fixtures";
  pravel::test::RemoveTree(folder);
  CreateDirectoryA(out.c_str(), nullptr);
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));

  // Each file's name as Windows gives it to the engine (code page 1252) and as
  // the archive must hold it (UTF-8), in the order of the list.
  const struct {
    const char* ansi;
    const char* utf8;
  } names[] = {
      {"Pr\xe4sentation.txt", "Pr\xc3\xa4sentation.txt"},
      {"table.csv", "table.csv"},
      {"report, final (v2).txt", "report, final (v2).txt"},
      {"empty.txt", "empty.txt"},
      {"R\xe9sum\xe9.txt", "R\xc3\xa9sum\xc3\xa9.txt"},
      {"random.bin", "random.bin"},
      {"Minutes of the quarterly planning meeting of the regional sales and marketing committee held in "
       "March.txt",
       "Minutes of the quarterly planning meeting of the regional sales and marketing committee held in "
       "March.txt"},
      {"notes [draft] #2.txt", "notes [draft] #2.txt"},
  };
  std::vector<std::string> files;
  std::ofstream list(out + "\\fixtures.names", std::ios::binary);
  for (const auto& n : names) {
    const std::string file = folder + "\\" + n.ansi;
    if (n.ansi == names[0].ansi) {
      std::ofstream(file, std::ios::binary) << "Folien f\xfcr April: Standort, Zahlen, Laderampe.\r\n";
    } else {
      ASSERT_TRUE(CopyFileA((fixtures + "\\" + n.ansi).c_str(), file.c_str(), TRUE)) << n.ansi;
    }
    files.push_back(file);
    list << n.utf8 << "\n";
  }
  list.close();
  MergeEach(out, "fixtures", files);
}

// Paths as a caller may write them, each entry named as Windows names the
// file it opens: trailing dots and blanks dropped, "/" for "\\", and a name
// of 255 characters whose full path passes MAX_PATH.
TEST(ArchivesForTools, WindowsPaths) {
  const std::string out = test::WinePathFromEnv("OSTREL_ARCHIVES");
  ASSERT_FALSE(out.empty());
  const std::string folder = out + "\\windows-paths";
  pravel::test::RemoveTree(folder);
  CreateDirectoryA(out.c_str(), nullptr);
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  const std::string longName = "Quarterly figures of the regional offices" + std::string(210, '_') + ".txt";
  const struct {
    std::string name, path;  // the file, and how the list names it
  } files[] = {
      {"trailing dot.txt", folder + "\\trailing dot.txt."},
      {"trailing blank.txt", folder + "\\trailing blank.txt "},
      {"dots and blanks.txt", folder + "\\dots and blanks.txt . ."},
      {"slashes.txt", folder + "/slashes.txt"},
      {longName, folder + "\\" + longName},
  };
  std::vector<std::string> paths;
  std::ofstream names(out + "\\windows-paths.names", std::ios::binary);
  for (const auto& f : files) {
    const std::string text = "The file named " + f.name + "\r\n";
    pravel::FileHandle file(CreateFileW(pravel::LongPath(pravel::Utf8ToWide(folder + "\\" + f.name)).c_str(),
                                        GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    DWORD put = 0;
    ASSERT_TRUE(WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &put, nullptr)) << f.name;
    paths.push_back(f.path);
    names << f.name << "\n";
  }
  names.close();
  ASSERT_EQ(longName.size(), 255u);
  ASSERT_GT(paths.back().size(), 260u);
  MergeEach(out, "windows-paths", paths, kOstrelMergeUtf8);
}

TEST(ArchivesForTools, Samples) {
  const std::string samples = test::WinePathFromEnv("OSTREL_SAMPLES");
  ASSERT_FALSE(samples.empty());
  MergeEach(test::WinePathFromEnv("OSTREL_ARCHIVES"), "samples", FilesOf(samples), kOstrelMergeUtf8);
}

TEST(ArchivesForTools, CorpusSets) {
  const std::string corpus = test::WinePathFromEnv("OSTREL_CORPUS");
  if (corpus.empty() || !pravel::test::FolderExists(corpus)) GTEST_SKIP() << "no corpus";
  for (const char* set : {"small", "large", "many"}) {
    const std::string folder = corpus + "\\" + set;
    ASSERT_TRUE(pravel::test::FolderExists(folder)) << folder;
    MergeEach(test::WinePathFromEnv("OSTREL_ARCHIVES"), std::string("corpus-") + set, FilesOf(folder),
              kOstrelMergeUtf8);
  }
}

}  // namespace
}  // namespace ostrel
