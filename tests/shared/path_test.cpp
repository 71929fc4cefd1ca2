/*
 * Checks the helpers that add a closing backslash to a path and split it into folder, name and
 * extension. They are tested on text alone; no file is made for them.
 */
#include "shared/path.h"

#include <gtest/gtest.h>

namespace pravel {
namespace {

// Only a backslash counts as the closing one, so "a/" still gets one. An empty path stays empty,
// as a lone backslash would mean the drive's root.
TEST(AppendBackslash, AppendsOnlyWhenMissing) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"C:\\Temp", "C:\\Temp\\"},
      {"C:\\Temp\\", "C:\\Temp\\"},
      {"C:\\Temp\\\\", "C:\\Temp\\\\"},
      {"C:", "C:\\"},
      {"\\", "\\"},
      {"a/", "a/\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(AppendBackslash(c.in), c.out) << c.in;
}

// The name starts after the last backslash or colon, and the extension at the last dot within the
// name. The dot in "Docs.d" is therefore ignored, and ".profile" is extension throughout.
TEST(PathParts, FileNameAndExtension) {
  const struct {
    const char* path;
    const char* name;
    const char* ext;
  } cases[] = {
      {"C:\\Docs\\report.doc", "report.doc", ".doc"},
      {"C:\\Docs\\archive.tar.gz", "archive.tar.gz", ".gz"},
      {"C:\\Docs.d\\README", "README", ""},
      {"C:report.Zip", "report.Zip", ".Zip"},
      {"noext", "noext", ""},
      {"trailing.", "trailing.", "."},
      {"C:\\Docs\\", "", ""},
      {".profile", ".profile", ".profile"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
    EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
  }
  // The folder keeps its closing backslash, so folder and name joined give the path again.
  EXPECT_EQ(ExtractFilePath("C:\\Docs\\report.doc"), "C:\\Docs\\");
  EXPECT_EQ(ExtractFilePath("report.doc"), "");
}

}  // namespace
}  // namespace pravel
