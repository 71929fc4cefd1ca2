// The rules page in the stand-in's options dialog, beside the "Pravel" page
// and with the keyboard as a user types (Wine's ATL host: atl_host_test.cpp).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <optional>

#include "shared/send_rules.h"
#include "shared/settings.h"
#include "shared/statistics.h"
#include "shared/win/object_count.h"
#include "standin/options_dialog.h"
#include "tests/options/dialog_keys.h"
#include "tests/options/page_fixture.h"
#include "tests/support/registry_util.h"

namespace pravel::test {
namespace {

using standin::OptionsDialog;
using Lines = std::vector<std::string>;

class RulesInOptionsDialog : public testing::Test {
 protected:
  void SetUp() override {
    fake_engine::Offer("ZIP,TAR,TGZ");
    SetSettings("ZIP", "yes");
    DeleteTree(HKEY_CURRENT_USER, statistics::kKeyPath);
  }
  void TearDown() override {
    DeleteSettings();
    DeleteTree(HKEY_CURRENT_USER, statistics::kKeyPath);
  }
};

TEST_F(RulesInOptionsDialog, ATabAfterPravelWithThePageInPlace) {
  // Taken before any page exists, so that the comparison at the end shows whether closing the
  // dialog released everything the pages created.
  const long before = ObjectCount();
  HWND rulesWindow;
  {
    OptionsDialog dialog;
    {
      // These locals end with the inner block, so from there on the references the dialog holds
      // keep the pages alive.
      Page pravel;
      RulesPageUnderTest rules;
      rulesWindow = rules.window;
      dialog.AddPage("Pravel", pravel.control);
      dialog.AddPage("Pravel Rules", rules.control);
    }
    dialog.Create(nullptr);
    PumpMessages(50);
    ASSERT_EQ(standin::TabTitles(dialog.Handle()), (Lines{"Pravel", "Pravel Rules"}));
    EXPECT_FALSE(IsWindowVisible(rulesWindow));
    HWND tabs = GetDlgItem(dialog.Handle(), OptionsDialog::kTabsId);
    TabCtrl_SetCurSel(tabs, 1);
    // TabCtrl_SetCurSel changes the tab without sending TCN_SELCHANGE, so the test sends the
    // notification itself; without it the dialog would not learn of the change.
    NMHDR change{tabs, static_cast<UINT_PTR>(OptionsDialog::kTabsId), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageA(dialog.Handle(), WM_NOTIFY, change.idFrom, reinterpret_cast<LPARAM>(&change));
    EXPECT_TRUE(IsWindowVisible(rulesWindow));
    HWND site = GetParent(rulesWindow);
    RECT siteClient;
    GetClientRect(site, &siteClient);
    RECT r = RectInParent(rulesWindow);
    EXPECT_EQ(r.right - r.left, siteClient.right);
    EXPECT_EQ(r.bottom - r.top, siteClient.bottom);
    auto* form = TRulesPage::FromWindow(rulesWindow);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(IsWindowVisible(form->Control("NeverTypes")));
    SendMessageA(dialog.Handle(), WM_COMMAND, IDOK, 0);
    EXPECT_EQ(dialog.Result(), IDOK);
  }
  EXPECT_EQ(ObjectCount() - before, 0);
  EXPECT_FALSE(IsWindow(rulesWindow));
}

class RulesKeyboard : public RulesInOptionsDialog {
 protected:
  void SetUp() override {
    RulesInOptionsDialog::SetUp();
    // Has to follow the base set-up, which deletes the statistics key, and precede the page, so
    // that the page opens with the count in place.
    statistics::AddLeftAsItCame();
    page_.emplace();
    dialog_.AddPage("Pravel Rules", page_->control);
    dialog_.Create(nullptr);
    Pump();
  }
  void TearDown() override {
    // Closes the dialog before the base class deletes the keys its page works on.
    dialog_.Close(IDCANCEL);
    RulesInOptionsDialog::TearDown();
  }

  void Pump() { PumpDialog(dialog_); }

  // Keys in one call are held together, so {VK_MENU, 'Z'} is Alt+Z; keys pressed one after another
  // need a call each.
  void Press(std::initializer_list<WORD> keys) { PressKeys(dialog_, keys); }

  // Names the page's controls and the tab control by their handles, as their text is missing or
  // changes; the dialog's buttons go by their text, such as "OK".
  std::string Focus() const {
    HWND focus = GetFocus();
    for (const char* name : {"MinSaving", "MinSize", "NeverTypes", "MoreTypes", "NeverTo", "Reset"})
      if (focus == (*page_)[name]) return name;
    if (focus == GetDlgItem(dialog_.Handle(), OptionsDialog::kTabsId)) return "tabs";
    return TextOf(focus);
  }

  // Optional, so that the page is created in SetUp, after the settings are in place, and not with
  // the fixture. Being declared after it, the dialog is destroyed before it.
  std::optional<RulesPageUnderTest> page_;
  OptionsDialog dialog_;
};

TEST_F(RulesKeyboard, TabMovesThroughThePageInItsTabOrderAndOn) {
  ASSERT_EQ(Focus(), "MinSaving");
  Lines forward;
  // Nine steps make one full round: out of the page to the tabs and the dialog's buttons, then
  // back to the field it began with.
  for (int i = 0; i < 9; ++i) {
    Press({VK_TAB});
    forward.push_back(Focus());
  }
  EXPECT_EQ(forward,
            (Lines{"MinSize", "NeverTypes", "MoreTypes", "NeverTo", "Reset", "tabs", "OK", "Cancel", "MinSaving"}));
  Press({VK_SHIFT, VK_TAB});
  EXPECT_EQ(Focus(), "Cancel");
}

TEST_F(RulesKeyboard, AccessKeysTypingArrowsAndTicks) {
  Press({VK_MENU, 'Z'});
  ASSERT_EQ(Focus(), "MinSize");
  // The field's text is selected on arrival, so typing replaces it.
  Press({'1'});
  // The second digit is added to the first, and each change is stored at once: "12", then "13"
  // after one arrow up.
  Press({'2'});
  EXPECT_EQ(StoredRule(rules::kMinSizeValue), "12");
  Press({VK_UP});
  EXPECT_EQ(StoredRule(rules::kMinSizeValue), "13");

  Press({VK_MENU, 'S'});
  ASSERT_EQ(Focus(), "MinSaving");
  Press({VK_UP});
  Press({VK_UP});
  EXPECT_EQ(TextOf((*page_)["MinSaving"]), "2");
  EXPECT_EQ(StoredRule(rules::kMinSavingValue), "2");

  Press({VK_MENU, 'T'});
  ASSERT_EQ(Focus(), "NeverTypes");
  // Home goes to the first type in the list and the space bar sets its tick.
  Press({VK_HOME});
  Press({VK_SPACE});
  EXPECT_EQ(page_->Ticked(), (Lines{"jpg"}));
  EXPECT_EQ(StoredRule(rules::kNeverValue), "jpg");

  Press({VK_MENU, 'M'});
  ASSERT_EQ(Focus(), "MoreTypes");
  Press({'I'});
  Press({'S'});
  Press({'O'});
  // Ticked and typed types share one stored value, the ticked ones first.
  EXPECT_EQ(StoredRule(rules::kNeverValue), "jpg,iso");

  Press({VK_MENU, 'R'});
  EXPECT_EQ(TextOf((*page_)["LeftAsTheyCame"]), "0");
  EXPECT_TRUE(dialog_.IsOpen());
}

TEST_F(RulesKeyboard, NumbersAreStoredAsTypedWithinTheirRangeAndShownWhenLeft) {
  HWND saving = (*page_)["MinSaving"];
  Press({VK_MENU, 'S'});
  ASSERT_EQ(Focus(), "MinSaving");
  Press({'9'});
  EXPECT_EQ(StoredRule(rules::kMinSavingValue), "9");
  // The 5 would make 95, which is over the range, so both the field and the stored rule end at 90.
  Press({'5'});
  EXPECT_EQ(TextOf(saving), "90");
  EXPECT_EQ(StoredRule(rules::kMinSavingValue), "90");
  // Emptied and left: the saving in force comes back.
  Press({VK_SHIFT, VK_HOME});
  Press({VK_DELETE});
  EXPECT_EQ(TextOf(saving), "");
  Press({VK_TAB});
  ASSERT_EQ(Focus(), "MinSize");
  EXPECT_EQ(TextOf(saving), "90");
  EXPECT_EQ(StoredRule(rules::kMinSavingValue), "90");

  // Ten nines would be 9999999999, so the field stops at 2147483647, the largest signed 32-bit
  // number.
  for (int i = 0; i < 10; ++i) Press({'9'});
  EXPECT_EQ(TextOf((*page_)["MinSize"]), "2147483647");
  EXPECT_EQ(StoredRule(rules::kMinSizeValue), "2147483647");
  EXPECT_EQ(rules::ReadSendRules().minSize, 2147483647u);
}

TEST_F(RulesKeyboard, MoreTypesTypedWithDotsSemicolonsAndBlanks) {
  Press({VK_MENU, 'M'});
  ASSERT_EQ(Focus(), "MoreTypes");
  // VK_OEM_PERIOD and VK_OEM_1 are key positions that give "." and ";" on a US keyboard, which the
  // expected text relies on.
  for (WORD key : {WORD(VK_OEM_PERIOD), WORD('J'), WORD('P'), WORD('G'), WORD(VK_OEM_1), WORD('T'), WORD('I'),
                   WORD('F'), WORD(VK_SPACE), WORD('A'), WORD(VK_OEM_PERIOD), WORD('B'), WORD(VK_SPACE),
                   WORD('I'), WORD('S'), WORD('O')})
    Press({key});
  EXPECT_EQ(TextOf((*page_)["MoreTypes"]), ".jpg;tif a.b iso");
  // The leading dot of ".jpg" is dropped and "a.b" is left out altogether, while the field still
  // shows what was typed. On leaving, "jpg" moves to its tick in the check list and only the other
  // types stay in the field.
  EXPECT_EQ(StoredRule(rules::kNeverValue), "jpg,tif,iso");
  // Left: the list as the send reads it.
  Press({VK_TAB});
  ASSERT_EQ(Focus(), "NeverTo");
  EXPECT_EQ(TextOf((*page_)["MoreTypes"]), "tif, iso");
  EXPECT_EQ(page_->Ticked(), (Lines{"jpg"}));
  EXPECT_EQ(rules::ReadSendRules().never, (Lines{"jpg", "tif", "iso"}));
}

TEST_F(RulesKeyboard, RecipientsTypedAreStoredAsTheSendReadsThemAndShownSoWhenLeft) {
  struct Case {
    const char* typed;
    const char* stored;
    const char* shown;
  };
  // The first case shows lower case and separators brought to one form. In the second, "bob" has
  // no "@" and "a@b@c" has two, so only ".example.net" remains.
  const Case cases[] = {
      {"Ann@Example.com; @example.org", "ann@example.com,@example.org", "ann@example.com, @example.org"},
      {"bob .Example.net a@b@c", ".example.net", ".example.net"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Press({VK_MENU, 'C'});
    ASSERT_EQ(Focus(), "NeverTo");
    // The field's text is selected on arrival, so typing replaces it.
    SendText(c.typed);
    // SendText is not given the dialog, so its input is dispatched here before the field is read.
    Pump();
    EXPECT_EQ(TextOf((*page_)["NeverTo"]), c.typed);
    EXPECT_EQ(StoredRule(rules::kNeverToValue), c.stored);
    Press({VK_TAB});
    ASSERT_EQ(Focus(), "Reset");
    EXPECT_EQ(TextOf((*page_)["NeverTo"]), c.shown);
    EXPECT_EQ(StoredRule(rules::kNeverToValue), c.stored);
  }
}

TEST_F(RulesKeyboard, AccessKeysOfThePageWhileTheFocusIsOnTheDialog) {
  // With the focus outside the page, the dialog has to pass the access key on to it.
  SetFocus(GetDlgItem(dialog_.Handle(), IDCANCEL));
  Press({VK_MENU, 'M'});
  EXPECT_EQ(Focus(), "MoreTypes");
  EXPECT_TRUE(dialog_.IsOpen());
}

}  // namespace
}  // namespace pravel::test
