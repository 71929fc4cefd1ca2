#include "addin/safe_file_name.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "shared/win/ansi.h"
#include "shared/win/utf8.h"
#include "tests/support/temp_dir.h"

namespace pravel {
namespace {

TEST(SafeFileName, KeepsPlainNamesAndMendsTheRest) {
  const struct {
    const wchar_t* in;
    const wchar_t* out;
  } cases[] = {
      {L"report.doc", L"report.doc"},
      {L"archive.tar.gz", L"archive.tar.gz"},
      {L"\u00DCbersicht M\u00E4rz.xls", L"\u00DCbersicht M\u00E4rz.xls"},
      {L"\u62A5\u544A.pdf", L"\u62A5\u544A.pdf"},
      {L"\U0001F600 smile?.txt", L"\U0001F600 smile_.txt"},
      {L"\u0421\u041E\u041D.txt", L"\u0421\u041E\u041D.txt"},
      {L" leading blank", L" leading blank"},
      {L".profile", L".profile"},
      // A file name or a display name is no path: an attached item is named
      // by its subject.
      {L"RE: Budget 2024.msg", L"RE_ Budget 2024.msg"},
      {L"Meeting 10:30.msg", L"Meeting 10_30.msg"},
      {L"Q1/Q2 figures.xls", L"Q1_Q2 figures.xls"},
      {L"C:\\Docs\\report.doc", L"C__Docs_report.doc"},
      {L"..\\..\\up.txt", L".._.._up.txt"},
      {L"folder\\", L"folder_"},
      {L"", L"_"},
      // Trailing dots and blanks go, as Windows drops them.
      {L".", L"_"},
      {L"..", L"_"},
      {L" . ", L"_"},
      {L"name.", L"name"},
      {L"name .", L"name"},
      {L"notes.txt ", L"notes.txt"},
      {L"report.", L"report"},
      {L"CON.", L"CON_"},
      {L"what?.txt", L"what_.txt"},
      {L"<>\"|?*", L"______"},
      {L"bell\a.txt", L"bell_.txt"},
      {L"CON", L"CON_"},
      {L"con.txt", L"con_.txt"},
      {L"Prn.tar.gz", L"Prn_.tar.gz"},
      {L"AUX", L"AUX_"},
      {L"NUL .doc", L"NUL_ .doc"},
      {L"COM9", L"COM9_"},
      {L"LPT1.txt", L"LPT1_.txt"},
      {L"CONOUT$", L"CONOUT$_"},
      {L"COM0", L"COM0"},
      {L"COM10", L"COM10"},
      {L"CONSOLE", L"CONSOLE"},
      {L"xCON", L"xCON"},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeFileName(c.in), c.out) << WideToUtf8(c.in);
}

// NTFS lets a name hold half of a surrogate pair; the engine takes names in
// UTF-8, where such a half has no spelling. Wine refuses such names, so the
// conversion itself shows what the engine would have got.
TEST(SafeFileName, UnpairedSurrogatesBecomeUnderscores) {
  const struct {
    std::wstring in;
    std::wstring out;
  } cases[] = {
      {L"a\xD800" L"b.txt", L"a_b.txt"},
      {L"a\xDC00" L"b.txt", L"a_b.txt"},
      {L"end\xD83D", L"end_"},
      {L"\xDE00\xD83D.txt", L"__.txt"},
      {L"pair \U0001F600.txt", L"pair \U0001F600.txt"},
      {L"\xD83D\xD83D\xDE00.txt", L"_\U0001F600.txt"},
  };
  for (const auto& c : cases) {
    const std::wstring safe = SafeFileName(c.in);
    EXPECT_EQ(safe, c.out);
    EXPECT_EQ(Utf8ToWide(WideToUtf8(safe)), safe) << "the name survives its way to the engine";
  }
}

TEST(UniqueNames, AppendUnderscoresWhileTheNameIsTaken) {
  test::TempDir dir;
  const std::wstring folder = AnsiToWide(dir.path());
  dir.Write("a.txt", "1");
  dir.Write("A.TXT_", "2");
  CreateDirectoryA((dir.path() + "a.txt__").c_str(), nullptr);
  UniqueNames names(folder);
  EXPECT_EQ(names.Path(L"b.txt"), folder + L"b.txt");
  EXPECT_EQ(names.Path(L"a.txt"), folder + L"a.txt___");
  // A name handed out counts before its file is there, in any letter case,
  // Greek and Cyrillic ones too; names that differ in a letter do not.
  EXPECT_EQ(names.Path(L"B.TXT"), folder + L"B.TXT_");
  EXPECT_EQ(names.Path(L"\u03b1\u03b2.txt"), folder + L"\u03b1\u03b2.txt");
  EXPECT_EQ(names.Path(L"\u0391\u0392.txt"), folder + L"\u0391\u0392.txt_");
  EXPECT_EQ(names.Path(L"\u0436.txt"), folder + L"\u0436.txt");
  EXPECT_EQ(names.Path(L"\u0416.TXT"), folder + L"\u0416.TXT_");
  EXPECT_EQ(names.Path(L"\u62A5.pdf"), folder + L"\u62A5.pdf");
  EXPECT_EQ(names.Path(L"\u544A.pdf"), folder + L"\u544A.pdf");
}

}  // namespace
}  // namespace pravel
