#include "safe_file_name.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "temp_dir.h"

namespace pravel {
namespace {

TEST(SafeFileName, KeepsPlainNamesAndMendsTheRest) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"report.doc", "report.doc"},
      {"archive.tar.gz", "archive.tar.gz"},
      {"\xDC" "bersicht M\xE4rz.xls", "\xDC" "bersicht M\xE4rz.xls"},
      {" leading blank", " leading blank"},
      {".profile", ".profile"},
      {"C:\\Docs\\report.doc", "report.doc"},
      {"..\\..\\up.txt", "up.txt"},
      {"a/b/c.txt", "c.txt"},
      {"D:c.txt", "c.txt"},
      {"folder\\", "_"},
      {"", "_"},
      {".", "_"},
      {"..", "__"},
      {"name.", "name_"},
      {"name .", "name__"},
      {"what?.txt", "what_.txt"},
      {"<>\"|?*", "______"},
      {"bell\a.txt", "bell_.txt"},
      {"CON", "CON_"},
      {"con.txt", "con_.txt"},
      {"Prn.tar.gz", "Prn_.tar.gz"},
      {"AUX", "AUX_"},
      {"NUL .doc", "NUL_ .doc"},
      {"COM9", "COM9_"},
      {"LPT1.txt", "LPT1_.txt"},
      {"CONOUT$", "CONOUT$_"},
      {"COM0", "COM0"},
      {"COM10", "COM10"},
      {"CONSOLE", "CONSOLE"},
      {"xCON", "xCON"},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeFileName(c.in), c.out) << c.in;
}

TEST(UniquePath, AppendsUnderscoresWhileTheNameIsTaken) {
  test::TempDir dir;
  EXPECT_EQ(UniquePath(dir.path(), "a.txt"), dir.path() + "a.txt");
  dir.Write("a.txt", "1");
  dir.Write("A.TXT_", "2");
  CreateDirectoryA((dir.path() + "a.txt__").c_str(), nullptr);
  EXPECT_EQ(UniquePath(dir.path(), "a.txt"), dir.path() + "a.txt___");
}

}  // namespace
}  // namespace pravel
