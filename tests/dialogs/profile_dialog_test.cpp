// EditCompressionProfile as the options page calls it: the dialog, what it
// stores, what Cancel and unknown types leave alone, and the level that the
// next archive of the profile is made with.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "engine/archive/format.h"
#include "engine/dll/profile.h"
#include "hostapi/OstrelAPI.h"
#include "tests/dialogs/window_driver.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/registry_util.h"
#include "tests/support/temp_dir.h"

namespace pravel::test {
namespace {

// Works the settings dialog from two sides: Edit blocks in EditCompressionProfile on the test's
// thread while a WhenShown callback reads and clicks the controls from another. Callbacks copy
// what they see into locals of the test, which are checked once Edit has returned and the dialog
// is gone. The return value is then held against the registry below the profile's key in
// HKEY_CURRENT_USER, which the fixtures clear or restore around each test. The second fixture goes
// on to the engine and measures the archives it makes with the level just stored.
constexpr char kProfile[] = "Dialog Test";
// Caption of the message boxes; the dialogs put the type before it, as in "ZIP Compression
// Settings".
constexpr char kMessageCaption[] = "Compression Settings";
constexpr int kLevelList = 101;

// The profile's key relative to its root. Each type has a subkey of its own, so the ZIP level of
// "Shell" is a value in ProfileKey("Shell") + "\\ZIP".
std::string ProfileKey(const std::string& profile) { return std::string(ostrel::kProfilesKey) + "\\" + profile; }

// The index counts as the level because the list runs from 0 to 9 in order. With nothing selected
// it is CB_ERR, -1.
int Selected(HWND dialog) { return static_cast<int>(SendDlgItemMessageA(dialog, kLevelList, CB_GETCURSEL, 0, 0)); }

// CB_SETCURSEL sends the dialog no CBN_SELCHANGE, so the choice takes effect only if the dialog
// reads the selection itself when OK is clicked.
void Choose(HWND dialog, int level) {
  SendDlgItemMessageA(dialog, kLevelList, CB_SETCURSEL, static_cast<WPARAM>(level), 0);
}

std::vector<std::string> LevelNames(HWND dialog) {
  std::vector<std::string> names;
  const LRESULT count = SendDlgItemMessageA(dialog, kLevelList, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // CB_GETLBTEXT is given no buffer size, so this must stay larger than the longest level name.
    char text[128] = {};
    SendDlgItemMessageA(dialog, kLevelList, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    names.push_back(text);
  }
  return names;
}

// Opens the dialog for `type` on this thread and lets `act` work it from another.
int32_t Edit(const char* type, const char* profile, const std::string& caption, std::function<void(HWND)> act,
             bool* shown = nullptr) {
  // The driver must exist before the next line, which does not return while the dialog is open.
  // For the same reason each callback passed to Edit ends by closing the dialog.
  WhenShown driver(caption, std::move(act));
  const int32_t result = EditCompressionProfile(type, profile);
  const bool wasShown = driver.Shown();
  if (shown) *shown = wasShown;
  return result;
}

// Clears the profile before a test, so that leftovers of an interrupted run do not count, and
// again after it. The name is the tests' own, so no user's settings are lost.
class ProfileDialog : public testing::Test {
 protected:
  void SetUp() override { DeleteTree(HKEY_CURRENT_USER, ProfileKey(kProfile)); }
  void TearDown() override { DeleteTree(HKEY_CURRENT_USER, ProfileKey(kProfile)); }
};

TEST_F(ProfileDialog, ShowsTheStoredLevelAmongNamedStepsInTheProductFont) {
  // 3 is not the default level, 6, so a dialog that ignored the stored value would be noticed.
  ASSERT_TRUE(ostrel::WriteCompressionLevel("ZIP", kProfile, 3));
  // These start with values the test does not expect, so that a callback that never ran cannot
  // pass.
  int selected = -1;
  std::vector<std::string> names, texts;
  LOGFONTA font{};
  bool enabled = false;
  bool shown = false;
  const int32_t result = Edit("ZIP", kProfile, "ZIP Compression Settings", [&](HWND dialog) {
    selected = Selected(dialog);
    names = LevelNames(dialog);
    enabled = IsWindowEnabled(GetDlgItem(dialog, kLevelList));
    for (HWND child : Children(dialog)) texts.push_back(WindowText(child));
    // The font handle is read while the dialog is alive; GetObjectA copies its description, which
    // can still be checked after the dialog is gone.
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)), sizeof font, &font);
    Click(dialog, IDCANCEL);
  }, &shown);
  ASSERT_TRUE(shown);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(selected, 3);
  EXPECT_TRUE(enabled);
  ASSERT_EQ(names.size(), 10u);
  EXPECT_EQ(names[0], "0 - Store (no compression)");
  EXPECT_EQ(names[1], "1 - Fastest");
  EXPECT_EQ(names[6], "6 - Normal (default)");
  EXPECT_EQ(names[9], "9 - Best (slowest)");
  EXPECT_NE(std::find(texts.begin(), texts.end(), kProfile), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Compression &level:"), texts.end());
  EXPECT_STREQ(font.lfFaceName, "Tahoma");
  HDC screen = GetDC(nullptr);
  // 8 points turned into pixels; at 96 dpi this is MulDiv(8, 96, 72) = 11, hence -11. A negative
  // height means the height of the characters, not of the cell.
  EXPECT_EQ(font.lfHeight, -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72));
  ReleaseDC(nullptr, screen);
}

TEST_F(ProfileDialog, OkStoresTheChosenLevelPerTypeWhateverTheLetterCase) {
  // TGZ starts with a stored level and ZIP with none, so the two edits cover both replacing a
  // value and creating one.
  ASSERT_TRUE(ostrel::WriteCompressionLevel("TGZ", kProfile, 6));
  EXPECT_EQ(Edit("ZIP", kProfile, "ZIP Compression Settings",
                 [](HWND dialog) {
                   Choose(dialog, 9);
                   Click(dialog, IDOK);
                 }),
            1);
  // The lower case type must still give the caption "TGZ" and replace the 6 stored under "TGZ".
  EXPECT_EQ(Edit("tgz", kProfile, "TGZ Compression Settings",
                 [](HWND dialog) {
                   Choose(dialog, 1);
                   Click(dialog, IDOK);
                 }),
            1);
  EXPECT_EQ(ostrel::ReadCompressionLevel("ZIP", kProfile), 9);
  EXPECT_EQ(ostrel::ReadCompressionLevel("TGZ", kProfile), 1);
  // A profile with nothing stored reads as the default, which shows that the edits stayed in their
  // own profile.
  EXPECT_EQ(ostrel::ReadCompressionLevel("ZIP", "Another Profile"), ostrel::kDefaultLevel);
}

TEST_F(ProfileDialog, CancelEscapeAndTheCloseBoxChangeNothing) {
  const std::vector<std::pair<const char*, std::function<void(HWND)>>> ways{
      {"Cancel", [](HWND dialog) { Click(dialog, IDCANCEL); }},
      {"Esc", [](HWND dialog) { PressKey(dialog, VK_ESCAPE); }},
      {"close box", [](HWND dialog) { PostMessageA(dialog, WM_CLOSE, 0, 0); }},
  };
  ASSERT_TRUE(ostrel::WriteCompressionLevel("ZIP", kProfile, 4));
  for (const auto& [way, close] : ways) {
    SCOPED_TRACE(way);
    bool shown = false;
    // The function is captured by an initializer because C++17 does not let a lambda capture a
    // structured binding directly.
    EXPECT_EQ(Edit("ZIP", kProfile, "ZIP Compression Settings",
                   [&, close = close](HWND dialog) {
                     // Selects something other than the stored 4 first; without a pending change
                     // there would be nothing to discard.
                     Choose(dialog, 9);
                     close(dialog);
                   },
                   &shown),
              0);
    // Checked separately because 0 is also the answer when no dialog was shown at all, as for an
    // unknown type.
    EXPECT_TRUE(shown);
    EXPECT_EQ(ostrel::ReadCompressionLevel("ZIP", kProfile), 4);
  }
}

TEST_F(ProfileDialog, WorksFromTheKeyboard) {
  ASSERT_TRUE(ostrel::WriteCompressionLevel("ZIP", kProfile, 4));
  std::vector<std::string> focus;
  const int32_t result = Edit("ZIP", kProfile, "ZIP Compression Settings", [&](HWND dialog) {
    HWND list = GetDlgItem(dialog, kLevelList);
    // The focus may be on a child window inside the combo box, so a parent that is the list counts
    // as the level too. Buttons are told by their text.
    const auto focused = [&] {
      HWND f = FocusIn(dialog);
      return f == list || GetParent(f) == list ? std::string("level") : WindowText(f);
    };
    focus.push_back(focused());
    PressKey(dialog, VK_DOWN);
    // The dialog handles the key on its own thread, so the move from 4 to 5 is waited for before
    // the focus moves on.
    WaitUntil([&] { return Selected(dialog) == 5; }, 2000);
    // Three tabs go from the level over OK and Cancel back to the level. If the focus does not
    // move in time, the old name is recorded again and the comparison below fails.
    for (int i = 0; i < 3; ++i) {
      const std::string before = focused();
      PressKey(dialog, VK_TAB);
      WaitUntil([&] { return focused() != before; }, 2000);
      focus.push_back(focused());
    }
    // The focus is back on the level list here, so Enter has to reach OK as the default button.
    PressKey(dialog, VK_RETURN);
  });
  EXPECT_EQ(focus, (std::vector<std::string>{"level", "OK", "Cancel", "level"}));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(ostrel::ReadCompressionLevel("ZIP", kProfile), 5);
}

// OK is still answered with 1, but with the list disabled nothing is stored: not even the
// profile's key is created.
TEST_F(ProfileDialog, TarHasNoLevelToSet) {
  bool enabled = true;
  EXPECT_EQ(Edit("TAR", kProfile, "TAR Compression Settings",
                 [&](HWND dialog) {
                   enabled = IsWindowEnabled(GetDlgItem(dialog, kLevelList));
                   Click(dialog, IDOK);
                 }),
            1);
  EXPECT_FALSE(enabled);
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, ProfileKey(kProfile)));
}

// Every format the engine writes has its settings, as its row describes them:
// the level open to change exactly where the format compresses, and the line
// on what the level acts on.
TEST_F(ProfileDialog, OffersEachFormatOfTheEngine) {
  for (ostrel::ArchiveFormat format : ostrel::kAllFormats) {
    const ostrel::FormatRow& row = ostrel::RowOf(format);
    SCOPED_TRACE(row.name);
    // Starts as the opposite of what the row promises, so the check cannot pass without the
    // callback.
    bool enabled = !row.compresses;
    bool shown = false;
    std::vector<std::string> texts;
    Edit(row.name, kProfile, std::string(row.name) + " Compression Settings", [&](HWND dialog) {
      enabled = IsWindowEnabled(GetDlgItem(dialog, kLevelList));
      for (HWND child : Children(dialog)) texts.push_back(WindowText(child));
      Click(dialog, IDCANCEL);
    }, &shown);
    ASSERT_TRUE(shown);
    EXPECT_EQ(enabled, row.compresses);
    EXPECT_NE(std::find(texts.begin(), texts.end(), row.levelNote), texts.end());
  }
}

TEST_F(ProfileDialog, AnUnknownTypeIsToldAndChangesNothing) {
  // The type is not trimmed, so "ZIP " with its space is unknown. Null and the empty text are both
  // quoted as "".
  const std::vector<std::pair<const char*, std::string>> types{
      {"XYZ", "\"XYZ\""}, {"ZIP ", "\"ZIP \""}, {"", "\"\""}, {nullptr, "\"\""}};
  for (const auto& [type, quoted] : types) {
    SCOPED_TRACE(quoted);
    // In place before the call, since a message box keeps the caller waiting until it is answered.
    MessageBoxWatcher boxes(kMessageCaption);
    EXPECT_EQ(EditCompressionProfile(type, kProfile), 0);
    const std::vector<std::string> texts = boxes.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "There are no compression settings for the archive type " + quoted +
                            ".\n\nThe engine's archive types are ZIP, TAR and TGZ. Nothing was changed.");
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, ProfileKey(kProfile)));
  }
}

TEST_F(ProfileDialog, IsOwnedByTheForegroundWindow) {
  HWND window = CreateWindowExA(0, "STATIC", "Options stand-in", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300,
                                nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);
  SetForegroundWindow(window);
  // Windows may delay or refuse a change of the foreground window, and the owner checked below
  // depends on it, so the test goes on only once it has happened.
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window; }, 5000));
  HWND owner = nullptr;
  bool ownerDisabled = false;
  Edit("ZIP", kProfile, "ZIP Compression Settings", [&](HWND dialog) {
    owner = GetWindow(dialog, GW_OWNER);
    // Asked while the dialog is open: a modal dialog disables its owner and must enable it again
    // on closing, which is checked after Edit.
    ownerDisabled = !IsWindowEnabled(window);
    Click(dialog, IDCANCEL);
  });
  EXPECT_EQ(owner, window);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(window));
  {
    // Brought to the front again because the closed dialog may have left another window there.
    SetForegroundWindow(window);
    MessageBoxWatcher boxes(kMessageCaption);
    EditCompressionProfile("XYZ", kProfile);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].owner, window);
  }
  DestroyWindow(window);
}

TEST_F(ProfileDialog, AFailedStoreIsToldAndNotReportedAsDone) {
  ASSERT_TRUE(ostrel::WriteCompressionLevel("TGZ", kProfile, 2));
  // Storing a level and deleting the profile again leaves the parent key in place without the
  // profile's own, whatever the registry held before.
  DeleteTree(HKEY_CURRENT_USER, ProfileKey(kProfile));
  // While the guard lives, storing below the profile's key fails. It goes out of scope before
  // TearDown deletes the tree.
  VolatileKeyGuard noRights(HKEY_CURRENT_USER, ProfileKey(kProfile));
  MessageBoxWatcher boxes(kMessageCaption);
  EXPECT_EQ(Edit("ZIP", kProfile, "ZIP Compression Settings",
                 [](HWND dialog) {
                   Choose(dialog, 9);
                   Click(dialog, IDOK);
                 }),
            0);
  EXPECT_EQ(boxes.Texts(),
            std::vector<std::string>{"The ZIP settings of the profile \"Dialog Test\" could not be stored."});
}

// The next archive of the profile is made with the stored level: stored, a
// file grows by the archive's headers; at the best level it shrinks.
class ProfileLevelInArchives : public testing::Test {
 protected:
  // CreateMergedArchive needs the engine's plug-ins loaded, so they are loaded once for the suite.
  static void SetUpTestSuite() { LoadPlugIns(); }
  static void TearDownTestSuite() { FreePlugIns(); }
  // "Shell" is not a profile of the tests' own, so its levels are kept here and put back by
  // TearDown.
  void SetUp() override { saved_ = GetDword("ZIP"), savedTgz_ = GetDword("TGZ"); }
  void TearDown() override {
    Restore("ZIP", saved_);
    Restore("TGZ", savedTgz_);
  }

  // Empty when the value is missing or is no DWORD, which Restore takes as a sign to delete the
  // key instead of writing a made-up level.
  static std::optional<DWORD> GetDword(const std::string& type) {
    DWORD value = 0, size = sizeof value;
    if (RegGetValueA(HKEY_CURRENT_USER, (ProfileKey("Shell") + "\\" + type).c_str(), ostrel::kLevelValue,
                     RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
      return std::nullopt;
    return value;
  }
  static void Restore(const std::string& type, const std::optional<DWORD>& value) {
    const std::string key = ProfileKey("Shell") + "\\" + type;
    if (value) {
      SetDword(HKEY_CURRENT_USER, key, ostrel::kLevelValue, *value);
    } else {
      DeleteTree(HKEY_CURRENT_USER, key);
    }
  }

  // The size of the archive that the engine makes after the dialog stored `level`.
  static uint64_t SizeAfterChoosing(const char* type, int level, const std::string& file, const TempDir& dir) {
    EXPECT_EQ(Edit(type, "Shell", std::string(type) + " Compression Settings",
                   [level](HWND dialog) {
                     Choose(dialog, level);
                     Click(dialog, IDOK);
                   }),
              1);
    const std::string archive = dir.path() + "attachment." + type;
    // Both levels of a type use the same archive name, so the archive of the first run must not be
    // there to be measured in the second.
    DeleteFileA(archive.c_str());
    EXPECT_NE(CreateMergedArchive(archive.c_str(), 0, file.c_str(), "Shell"), 0);
    return ReadFile(archive).size();
  }

  std::optional<DWORD> saved_, savedTgz_;
};

TEST_F(ProfileLevelInArchives, TheNextArchiveIsMadeWithTheChosenLevel) {
  TempDir dir;
  std::string text;
  // Only 97 different lines repeat until 200,000 bytes are reached, so the text compresses very
  // well.
  for (int i = 0; text.size() < 200000; ++i) text += "Line " + std::to_string(i % 97) + " of the quarterly report.\r\n";
  const std::string file = dir.Write("report.txt", text);
  for (const char* type : {"ZIP", "TGZ"}) {
    SCOPED_TRACE(type);
    const uint64_t stored = SizeAfterChoosing(type, 0, file, dir);
    const uint64_t best = SizeAfterChoosing(type, 9, file, dir);
    EXPECT_GT(stored, text.size());
    // A quarter of the text is about 50,000 bytes, a bound that stored data cannot meet.
    EXPECT_LT(best, text.size() / 4);
    EXPECT_EQ(ostrel::ReadCompressionLevel(type, "Shell"), 9);
  }
}

}  // namespace
}  // namespace pravel::test
