#include "shared/win/long_path.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "shared/win/utf8.h"

namespace pravel {
namespace {

// Relative paths below are made full against this folder.
class LongPathTest : public testing::Test {
 protected:
  // The current folder belongs to the whole process, so TearDown puts it back for the tests that
  // follow. It is saved before the change, so TearDown has a folder to return to even when the
  // assertion fails.
  void SetUp() override {
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    saved_ = current;
    ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\windows"));
  }
  void TearDown() override { SetCurrentDirectoryW(saved_.c_str()); }

 private:
  std::wstring saved_;
};

// A folder of about the add-in's work folder's length and a name of 255
// characters: 360 characters in all.
const std::wstring kFolder = L"C:\\users\\Marie-Christine Vandenberghe\\AppData\\Local\\Temp\\Pravel\\"
                             L"send-0000001a2b3c4d5e-0001\\";
// 251 letters and the four characters of ".txt" make 255, the longest single name NTFS takes, so
// it is the whole path that goes over MAX_PATH and not the name over its own limit.
const std::wstring kName = std::wstring(251, L'n') + L".txt";

// For example, "..\report.doc" is taken from C:\windows, the ".." removes "windows", and the
// prefix goes before C:\report.doc. For a server path the two leading backslashes give way to
// \\?\UNC\.
TEST_F(LongPathTest, EachPathInItsLongForm) {
  const struct {
    std::wstring path, expected;
  } cases[] = {
      {L"C:\\Docs\\report.doc", L"\\\\?\\C:\\Docs\\report.doc"},
      {L"c:\\Docs\\report.doc", L"\\\\?\\c:\\Docs\\report.doc"},
      {L"C:/Docs/report.doc", L"\\\\?\\C:\\Docs\\report.doc"},
      {L"C:\\Docs\\\\report.doc", L"\\\\?\\C:\\Docs\\report.doc"},
      {L"C:\\Docs\\old\\..\\.\\report.doc", L"\\\\?\\C:\\Docs\\report.doc"},
      {L"C:\\Docs\\report.doc.", L"\\\\?\\C:\\Docs\\report.doc"},
      {L"C:\\Docs\\report.doc  ", L"\\\\?\\C:\\Docs\\report.doc"},
      {L"C:\\Docs\\report.doc . .", L"\\\\?\\C:\\Docs\\report.doc"},
      {L"C:\\Docs\\", L"\\\\?\\C:\\Docs\\"},
      {L"C:\\", L"\\\\?\\C:\\"},
      {L"\\\\server\\share\\report.doc", L"\\\\?\\UNC\\server\\share\\report.doc"},
      {L"//server/share/Docs/report.doc", L"\\\\?\\UNC\\server\\share\\Docs\\report.doc"},
      {L"\\\\server\\share\\old\\..\\report.doc.", L"\\\\?\\UNC\\server\\share\\report.doc"},
      // Relative to the current folder, its drive's root, the folder above.
      {L"report.doc", L"\\\\?\\C:\\windows\\report.doc"},
      {L"system32\\report.doc", L"\\\\?\\C:\\windows\\system32\\report.doc"},
      {L".\\report.doc", L"\\\\?\\C:\\windows\\report.doc"},
      {L"..\\report.doc", L"\\\\?\\C:\\report.doc"},
      {L"\\Docs\\report.doc", L"\\\\?\\C:\\Docs\\report.doc"},
      // Already long, taken as written: the dot and the "/" stay.
      {L"\\\\?\\C:\\Docs\\report.doc", L"\\\\?\\C:\\Docs\\report.doc"},
      {L"\\\\?\\C:\\Docs/report.doc.", L"\\\\?\\C:\\Docs/report.doc."},
      {L"\\\\?\\UNC\\server\\share\\report.doc", L"\\\\?\\UNC\\server\\share\\report.doc"},
      {L"\\\\.\\pipe\\engine", L"\\\\.\\pipe\\engine"},
      {L"", L""},
      // Beyond MAX_PATH, in every form.
      {kFolder + kName, L"\\\\?\\" + kFolder + kName},
      {kFolder + L"old\\..\\" + kName + L".", L"\\\\?\\" + kFolder + kName},
      {L"\\\\server\\share\\" + kName, L"\\\\?\\UNC\\server\\share\\" + kName},
      {L"\\\\?\\" + kFolder + kName, L"\\\\?\\" + kFolder + kName},
      {kName, L"\\\\?\\C:\\windows\\" + kName},
  };
  for (const auto& c : cases) EXPECT_EQ(WideToUtf8(LongPath(c.path)), WideToUtf8(c.expected)) << WideToUtf8(c.path);
}

// What the long form names is what Windows opens by the plain path.
TEST_F(LongPathTest, OpensTheFileThePlainPathOpens) {
  wchar_t temp[MAX_PATH];
  ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
  // GetTempPathW gives a path that ends in a backslash, so the name can follow directly.
  const std::wstring file = std::wstring(temp) + L"long path test.txt";
  // CREATE_ALWAYS also replaces a file left by an aborted run. The file stays empty, as only its
  // name matters here.
  HANDLE made = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(made, INVALID_HANDLE_VALUE);
  CloseHandle(made);
  // In a plain path Windows drops a closing dot or blank and resolves "x\.." even where no folder
  // x exists, so each spelling names the file made above.
  for (const std::wstring& path : {file, file + L".", file + L" ", std::wstring(temp) + L"x\\..\\long path test.txt"}) {
    const std::wstring longPath = LongPath(path);
    // A search from the back that starts at position 0 can match only there, so this tests how the
    // path begins.
    EXPECT_EQ(longPath.rfind(L"\\\\?\\", 0), 0u) << WideToUtf8(path);
    // After the prefix nothing is tidied up any more: a dot, blank or ".." left in the path would
    // name no existing file.
    EXPECT_NE(GetFileAttributesW(longPath.c_str()), INVALID_FILE_ATTRIBUTES) << WideToUtf8(longPath);
  }
  DeleteFileW(file.c_str());
}

}  // namespace
}  // namespace pravel
