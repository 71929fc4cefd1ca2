/*
 * Checks which full paths a folder listing returns for a pattern, with and without sub-folders.
 */
#include "shared/list_files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "tests/support/temp_dir.h"

namespace pravel {
namespace {

// Windows promises no order for found files, so lists of several paths are sorted before they are
// compared.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(ListFiles, ListsFilesNotFolders) {
  test::TempDir dir;
  dir.Write("a.txt", "a");
  dir.Write("b.doc", "b");
  CreateDirectoryA((dir.path() + "sub").c_str(), nullptr);
  dir.Write("sub\\c.txt", "c");

  EXPECT_EQ(Sorted(ListFiles(dir.path(), "*.*", false)),
            (std::vector<std::string>{dir.path() + "a.txt", dir.path() + "b.doc"}));
  // With true the sub-folder is searched as well, but "sub" itself is still not listed.
  EXPECT_EQ(Sorted(ListFiles(dir.path(), "*.*", true)),
            (std::vector<std::string>{dir.path() + "a.txt", dir.path() + "b.doc", dir.path() + "sub\\c.txt"}));
  // c.txt fits the pattern too, but lies one level down and so stays out.
  EXPECT_EQ(ListFiles(dir.path(), "*.txt", false), (std::vector<std::string>{dir.path() + "a.txt"}));
}

TEST(ListFiles, FolderWithoutTrailingBackslash) {
  test::TempDir dir;
  dir.Write("a.txt", "a");
  // Cuts off the closing backslash; the paths returned must still have one between folder and
  // name.
  std::string folder = dir.path().substr(0, dir.path().size() - 1);
  EXPECT_EQ(ListFiles(folder, "*.*", false), (std::vector<std::string>{dir.path() + "a.txt"}));
}

TEST(ListFiles, EmptyOrMissingFolderGivesEmptyList) {
  test::TempDir dir;
  EXPECT_TRUE(ListFiles(dir.path(), "*.*", false).empty());
  EXPECT_TRUE(ListFiles(dir.path() + "missing", "*.*", true).empty());
}

}  // namespace
}  // namespace pravel
