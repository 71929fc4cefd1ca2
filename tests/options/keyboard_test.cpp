// The keyboard in the stand-in's options dialog, as a user types: Tab and
// Shift+Tab through the page's controls in their tab order and on to the
// dialog's, the access keys inside and outside the page, Return for the
// page's default button, the arrow keys in the list, Escape for the dialog.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>

#include "shared/settings.h"
#include "standin/options_dialog.h"
#include "tests/options/dialog_keys.h"
#include "tests/options/page_fixture.h"
#include "tests/support/registry_util.h"

namespace pravel::test {
namespace {

using standin::OptionsDialog;
using Lines = std::vector<std::string>;

class Keyboard : public testing::Test {
 protected:
  void SetUp() override {
    fake_engine::Offer("ZIP,TAR,TGZ");
    SetSettings("ZIP", "yes");
    page_.emplace();
    dialog_.AddPage("Pravel", page_->control);
    dialog_.Create(nullptr);
    Pump();
    fake_engine::Reset();
  }
  void TearDown() override {
    dialog_.Close(IDCANCEL);
    DeleteSettings();
  }

  void Pump() { PumpDialog(dialog_); }

  void Press(std::initializer_list<WORD> keys) { PressKeys(dialog_, keys); }

  // What has the focus: a control's name, or the text of the dialog's button.
  std::string Focus() const {
    HWND focus = GetFocus();
    for (const char* name : {"ArchiveTypes", "Button1", "Button2", "Button4", "Note"})
      if (focus == (*page_)[name]) return name;
    if (focus == GetDlgItem(dialog_.Handle(), OptionsDialog::kTabsId)) return "tabs";
    return TextOf(focus);
  }

  std::optional<Page> page_;
  OptionsDialog dialog_;
};

TEST_F(Keyboard, TabMovesThroughThePageInItsTabOrderAndOn) {
  ASSERT_EQ(Focus(), "ArchiveTypes");
  Lines forward;
  for (int i = 0; i < 8; ++i) {
    Press({VK_TAB});
    forward.push_back(Focus());
  }
  EXPECT_EQ(forward, (Lines{"Button1", "Note", "Button2", "Button4", "tabs", "OK", "Cancel", "ArchiveTypes"}));
  Lines backward;
  for (int i = 0; i < 8; ++i) {
    Press({VK_SHIFT, VK_TAB});
    backward.push_back(Focus());
  }
  EXPECT_EQ(backward, (Lines{"Cancel", "OK", "tabs", "Button4", "Button2", "Note", "Button1", "ArchiveTypes"}));
  EXPECT_TRUE(fake_engine::Calls().empty());
}

TEST_F(Keyboard, AccessKeysInsideThePage) {
  Press({VK_MENU, 'I'});
  EXPECT_FALSE(page_->NoteChecked());
  EXPECT_EQ(StoredNote(), "no");
  Press({VK_MENU, 'S'});
  Press({VK_MENU, 'O'});
  EXPECT_EQ(fake_engine::Calls().size(), 2u);
  EXPECT_EQ(fake_engine::Calls().at(0), "EditCompressionProfile|ZIP|Shell");
  EXPECT_TRUE(fake_engine::Calls().at(1).starts_with("PravelAbout|0|Pravel Outlook Add-In|"));
}

TEST_F(Keyboard, AccessKeysOfThePageWhileTheFocusIsOnTheDialog) {
  SetFocus(GetDlgItem(dialog_.Handle(), IDCANCEL));
  Press({VK_MENU, 'S'});
  EXPECT_EQ(fake_engine::Calls(), (Lines{"EditCompressionProfile|ZIP|Shell"}));
  Press({VK_MENU, 'I'});
  EXPECT_EQ(StoredNote(), "no");
  EXPECT_TRUE(dialog_.IsOpen());
}

TEST_F(Keyboard, ArrowsChangeTheTypeAndReturnPressesSettings) {
  Press({VK_DOWN});
  EXPECT_EQ(page_->SelectedText(), "TAR");
  EXPECT_EQ(StoredArchiveType(), "TAR");
  Press({VK_RETURN});
  EXPECT_EQ(fake_engine::Calls(), (Lines{"EditCompressionProfile|TAR|Shell"}));
  EXPECT_TRUE(dialog_.IsOpen());
}

TEST_F(Keyboard, ReturnOnAnotherButtonPressesThatOne) {
  Press({VK_TAB});
  Press({VK_TAB});
  Press({VK_TAB});
  Press({VK_TAB});
  ASSERT_EQ(Focus(), "Button4");
  Press({VK_RETURN});
  ASSERT_EQ(fake_engine::Calls().size(), 1u);
  EXPECT_TRUE(fake_engine::Calls()[0].starts_with("PravelAbout|"));
}

TEST_F(Keyboard, EscapeCancelsTheDialog) {
  Press({VK_ESCAPE});
  EXPECT_FALSE(dialog_.IsOpen());
  EXPECT_EQ(dialog_.Result(), IDCANCEL);
}

}  // namespace
}  // namespace pravel::test
