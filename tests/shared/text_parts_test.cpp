// Names and texts: a path's file-name part and extension, and letter case
// folded for A to Z only.
#include "shared/win/text.h"

#include <gtest/gtest.h>

#include "shared/win/utf8.h"

namespace pravel {
namespace {

// A backslash, a slash and a drive's colon each end the folder part, so "D:c.txt" gives "c.txt". A
// path that ends in a separator has an empty file name.
TEST(TextParts, OnlyAPathsLastPartNamesItsFile) {
  const struct {
    const wchar_t* in;
    const wchar_t* out;
  } cases[] = {
      {L"C:\\Docs\\report.doc", L"report.doc"}, {L"..\\..\\up.txt", L"up.txt"}, {L"a/b/c.txt", L"c.txt"},
      {L"D:c.txt", L"c.txt"},                    {L"folder\\", L""},              {L"plain.txt", L"plain.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileNamePart(c.in), c.out) << WideToUtf8(c.in);
}

// Dots in folder names do not count: "C:\a.b\plain" has no extension. A leading dot does, so
// ".profile" is all extension.
TEST(TextParts, TheExtensionIsAfterTheFileNamesLastDot) {
  const struct {
    const wchar_t* in;
    const wchar_t* out;
  } cases[] = {
      {L"report.doc", L"doc"}, {L"archive.tar.gz", L"gz"}, {L"C:\\a.b\\plain", L""},
      {L"dir.zip/file", L""},  {L"name.", L""},            {L".profile", L"profile"},
      {L"D:x.ZIP", L"ZIP"},    {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtensionOf(c.in), c.out) << WideToUtf8(c.in);
}

TEST(TextParts, LowerAsciiChangesOnlyAToZ) {
  EXPECT_EQ(LowerAscii(".ZiP"), ".zip");
  // The characters @ and [ stand right before A and right after Z, and the backquote right before
  // a, so a range that is one too wide would change them. Bytes above 127 stay as they are.
  EXPECT_EQ(LowerAscii("\xC4\xD6_Z@[`"), "\xC4\xD6_z@[`");
  EXPECT_EQ(LowerAscii(std::wstring(L"\u0130\u00C4Z")), L"\u0130\u00C4z");
  EXPECT_EQ(UpperAscii(std::string("zip{}")), "ZIP{}");
  EXPECT_TRUE(SameIgnoringAsciiCase(std::wstring_view(L"TGz"), std::wstring_view(L"tgZ")));
  EXPECT_FALSE(SameIgnoringAsciiCase(std::wstring_view(L"\u00E4"), std::wstring_view(L"\u00C4")));
}

}  // namespace
}  // namespace pravel
