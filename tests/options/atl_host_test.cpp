// The pages in a container nobody here wrote: Wine's ATL host window, which
// creates the control by the ProgID in its title and activates it in place
// (atl_host.h).
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>

#include "hostapi/Outlook_TLB.h"
#include "shared/send_rules.h"
#include "shared/settings.h"
#include "shared/win/object_count.h"
#include "tests/options/atl_host.h"
#include "tests/options/dialog_keys.h"
#include "tests/options/page_class.h"
#include "tests/options/page_fixture.h"
#include "tests/support/registry_util.h"

namespace pravel::test {
namespace {

// Follows the control through its whole life: made from the ProgID, checked in place, then
// released by closing the host, with objects counted against the number at the start.
TEST(AtlHost, HostsThePageByItsProgId) {
  fake_engine::Offer("ZIP,TAR,TGZ");
  // TAR is second in the offered list, so finding it selected below shows that the stored setting
  // was read, not that the first entry won.
  SetSettings("TAR", "yes");
  const long before = ObjectCount();
  RegisteredPageClass registered;

  // Declared after registered, so destroyed before it: even when an ASSERT returns early, the
  // window is closed first.
  AtlHostWindow atl;
  ASSERT_TRUE(atl.Loaded());
  ASSERT_TRUE(atl.Init());

  HWND host = atl.Host(L"PvOutlook.ToolsOptionsPage");
  ASSERT_NE(host, nullptr);
  PumpMessages(100);
  {
    // This scope drops the test's own references before Close(); one still held would keep the
    // object alive and the final count above zero.
    ComPtr<IUnknown> control;
    ASSERT_EQ(atl.getControl(host, control.Put()), S_OK);
    ASSERT_TRUE(control);
    EXPECT_EQ(ObjectCount() - before, 1);

    auto property = ComPtr<PropertyPage>::Query(control.Get());
    ASSERT_TRUE(property);
    VARIANT_BOOL dirty = VARIANT_FALSE;
    EXPECT_EQ(property->get_Dirty(&dirty), S_OK);
    EXPECT_EQ(dirty, VARIANT_FALSE);

    // The form is in place inside the host window, shown, filling it.
    HWND form = nullptr;
    ASSERT_EQ(ComPtr<IOleWindow>::Query(control.Get())->GetWindow(&form), S_OK);
    EXPECT_TRUE(IsChild(host, form));
    EXPECT_TRUE(IsWindowVisible(form));
    RECT hostClient;
    GetClientRect(host, &hostClient);
    RECT formRect = RectInParent(form);
    EXPECT_EQ(formRect.right - formRect.left, hostClient.right);
    EXPECT_EQ(formRect.bottom - formRect.top, hostClient.bottom);

    // Initialized like any other page.
    auto* page = TToolsOptionsPage::FromWindow(form);
    ASSERT_NE(page, nullptr);
    HWND list = page->Control("ArchiveTypes");
    char selected[64] = {};
    // The inner call gives the selected index, the outer one copies that entry's text; with no
    // selection the copy fails and selected stays empty.
    SendMessageA(list, CB_GETLBTEXT, SendMessageA(list, CB_GETCURSEL, 0, 0), reinterpret_cast<LPARAM>(selected));
    EXPECT_STREQ(selected, "TAR");
    EXPECT_TRUE(IsWindowVisible(page->Control("Button1")));
  }
  // Destroying the host releases the control, and the form goes with it.
  atl.Close();
  PumpMessages(100);
  EXPECT_EQ(ObjectCount() - before, 0);
  DeleteSettings();
}

TEST(AtlHost, HostsTheRulesPageByItsProgId) {
  SetSettings("ZIP", "yes");
  // Stored before Host(), so that the new page finds 48 when it reads its settings.
  SetString(HKEY_CURRENT_USER, settings::kKeyPath, rules::kMinSizeValue, "48");
  const long before = ObjectCount();
  RegisteredRulesPageClass registered;
  AtlHostWindow atl;
  ASSERT_TRUE(atl.Loaded());
  ASSERT_TRUE(atl.Init());
  HWND host = atl.Host(L"PvOutlook.RulesPage");
  ASSERT_NE(host, nullptr);
  PumpMessages(100);
  {
    ComPtr<IUnknown> control;
    ASSERT_EQ(atl.getControl(host, control.Put()), S_OK);
    ASSERT_TRUE(control);
    EXPECT_EQ(ObjectCount() - before, 1);
    EXPECT_TRUE(ComPtr<PropertyPage>::Query(control.Get()));
    EXPECT_TRUE(ComPtr<IRulesPage>::Query(control.Get()));
    HWND form = nullptr;
    ASSERT_EQ(ComPtr<IOleWindow>::Query(control.Get())->GetWindow(&form), S_OK);
    EXPECT_TRUE(IsChild(host, form));
    EXPECT_TRUE(IsWindowVisible(form));
    auto* page = TRulesPage::FromWindow(form);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(TextOf(page->Control("MinSize")), "48");
    EXPECT_TRUE(IsWindowVisible(page->Control("Reset")));
  }
  atl.Close();
  PumpMessages(100);
  EXPECT_EQ(ObjectCount() - before, 0);
  DeleteSettings();
}

// Checks two moments separately: typing changes the stored rule at once, while leaving a field
// tidies the text it shows.
TEST(AtlHost, TypingIntoTheRulesPage) {
  SetSettings("ZIP", "yes");
  SetString(HKEY_CURRENT_USER, settings::kKeyPath, rules::kMinSavingValue, "20");
  RegisteredRulesPageClass registered;
  AtlHostWindow atl;
  ASSERT_TRUE(atl.Loaded());
  ASSERT_TRUE(atl.Init());
  HWND host = atl.Host(L"PvOutlook.RulesPage");
  ASSERT_NE(host, nullptr);
  PumpMessages(100);
  {
    ComPtr<IUnknown> control;
    ASSERT_EQ(atl.getControl(host, control.Put()), S_OK);
    HWND form = nullptr;
    ASSERT_EQ(ComPtr<IOleWindow>::Query(control.Get())->GetWindow(&form), S_OK);
    auto* page = TRulesPage::FromWindow(form);
    ASSERT_NE(page, nullptr);
    auto press = [](std::initializer_list<WORD> keys) {
      SendKeys(keys);
      PumpMessages(50);
    };
    // This host has no dialog manager: the user clicks into a field, and
    // leaves it by clicking another control.
    SetForegroundWindow(atl.top);
    HWND saving = page->Control("MinSaving");
    SetFocus(saving);
    // Selects the old 20, so that the first key replaces it instead of being added to it.
    SendMessageA(saving, EM_SETSEL, 0, -1);
    press({'9'});
    EXPECT_EQ(StoredRule(rules::kMinSavingValue), "9");
    // The 5 would make 95, which the page cuts to 90 in both the field and the stored rule.
    press({'5'});
    EXPECT_EQ(TextOf(saving), "90");
    EXPECT_EQ(StoredRule(rules::kMinSavingValue), "90");
    // Shift+Home selects from the caret back to the start, so Delete empties the field; leaving it
    // empty brings back 90, which the final check still reads from the settings.
    press({VK_SHIFT, VK_HOME});
    press({VK_DELETE});
    EXPECT_EQ(TextOf(saving), "");
    SetFocus(page->Control("MoreTypes"));
    PumpMessages(50);
    EXPECT_EQ(TextOf(saving), "90");

    // Types ".jpg;tif a.b" on a US layout: the leading dot is dropped, the semicolon separates,
    // and a.b is left out, which stores jpg,tif.
    for (WORD key : {WORD(VK_OEM_PERIOD), WORD('J'), WORD('P'), WORD('G'), WORD(VK_OEM_1), WORD('T'), WORD('I'),
                     WORD('F'), WORD(VK_SPACE), WORD('A'), WORD(VK_OEM_PERIOD), WORD('B')})
      press({key});
    EXPECT_EQ(StoredRule(rules::kNeverValue), "jpg,tif");
    SetFocus(page->Control("Reset"));
    PumpMessages(50);
    // Once left, the field lists only tif, while the stored rule keeps both types.
    EXPECT_EQ(TextOf(page->Control("MoreTypes")), "tif");
    EXPECT_EQ(rules::ReadSendRules(), (rules::SendRules{90, 0, {"jpg", "tif"}}));
  }
  atl.Close();
  PumpMessages(100);
  DeleteSettings();
}

TEST(AtlHost, TypingRecipientsIntoTheRulesPage) {
  struct Case {
    const char* typed;
    const char* stored;
    const char* shown;
  };
  // In the first case the semicolon separates, letters become lower case and the leading dot
  // stays. In the second, spaces and the comma split the text into bob, @, @example.net and a@b@c,
  // of which only @example.net is kept.
  const Case cases[] = {
      {"Ann@Example.com; .example.org", "ann@example.com,.example.org", "ann@example.com, .example.org"},
      {"bob @ @example.net,a@b@c", "@example.net", "@example.net"},
  };
  SetSettings("ZIP", "yes");
  RegisteredRulesPageClass registered;
  AtlHostWindow atl;
  ASSERT_TRUE(atl.Loaded());
  ASSERT_TRUE(atl.Init());
  HWND host = atl.Host(L"PvOutlook.RulesPage");
  ASSERT_NE(host, nullptr);
  PumpMessages(100);
  {
    ComPtr<IUnknown> control;
    ASSERT_EQ(atl.getControl(host, control.Put()), S_OK);
    HWND form = nullptr;
    ASSERT_EQ(ComPtr<IOleWindow>::Query(control.Get())->GetWindow(&form), S_OK);
    auto* page = TRulesPage::FromWindow(form);
    ASSERT_NE(page, nullptr);
    HWND recipients = page->Control("NeverTo");
    SetForegroundWindow(atl.top);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      // Clicked into, the field's text selected, and left by a click on another control.
      SetFocus(recipients);
      // Both cases use the same page, so the previous text is selected to be typed over.
      SendMessageA(recipients, EM_SETSEL, 0, -1);
      SendText(c.typed);
      PumpMessages(100);
      // While the field has the focus its text stays as typed, though the tidied list is already
      // stored.
      EXPECT_EQ(TextOf(recipients), c.typed);
      EXPECT_EQ(StoredRule(rules::kNeverToValue), c.stored);
      SetFocus(page->Control("Reset"));
      PumpMessages(50);
      EXPECT_EQ(TextOf(recipients), c.shown);
      EXPECT_EQ(StoredRule(rules::kNeverToValue), c.stored);
    }
  }
  atl.Close();
  PumpMessages(100);
  DeleteSettings();
}

}  // namespace
}  // namespace pravel::test
