/*
 * Checks that a file's version comes back as four numbers joined by dots, with zeros for a file
 * that has none.
 */
#include "shared/file_version.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "shared/path.h"
#include "tests/support/temp_dir.h"

namespace pravel {
namespace {

// Looks beside the running test program, so the current folder does not matter.
std::string ProgramFolder() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return ExtractFilePath(path);
}

TEST(GetFileVersionString, ReadsTheFourParts) {
  EXPECT_EQ(GetFileVersionString(ProgramFolder() + "version_2_0_0_12.dll"), "2.0.0.12");
}

// A text file, a missing file and an empty path give the same zeros.
TEST(GetFileVersionString, NoVersionInformationGivesZeros) {
  test::TempDir dir;
  EXPECT_EQ(GetFileVersionString(dir.Write("plain.txt", "no version here")), "0.0.0.0");
  EXPECT_EQ(GetFileVersionString(dir.path() + "missing.dll"), "0.0.0.0");
  EXPECT_EQ(GetFileVersionString(""), "0.0.0.0");
}

}  // namespace
}  // namespace pravel
