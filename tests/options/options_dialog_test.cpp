// The page in the stand-in's options dialog: a tab per page, the page placed
// in its site and shown with its tab, OK and Cancel neither storing nor
// undoing anything, and the pages closed and released with the dialog.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <thread>

#include "shared/settings.h"
#include "shared/win/object_count.h"
#include "standin/options_dialog.h"
#include "tests/options/page_class.h"
#include "tests/options/page_fixture.h"
#include "tests/support/registry_util.h"

namespace pravel::test {
namespace {

using standin::OptionsDialog;

class InOptionsDialog : public testing::Test {
 protected:
  void SetUp() override {
    fake_engine::Offer("ZIP,TAR,TGZ");
    fake_engine::Reset();
    SetSettings("ZIP", "yes");
  }
  void TearDown() override { DeleteSettings(); }
};

TEST_F(InOptionsDialog, ATabPerPageWithThePageInPlace) {
  const long before = ObjectCount();
  HWND first;
  HWND second;
  {
    OptionsDialog dialog;
    {
      Page other;
      Page pravel;
      first = other.window;
      second = pravel.window;
      dialog.AddPage("Preferences", other.control);
      dialog.AddPage("Pravel", pravel.control);
    }
    dialog.Create(nullptr);
    PumpMessages(50);
    HWND tabs = GetDlgItem(dialog.Handle(), OptionsDialog::kTabsId);
    ASSERT_EQ(standin::TabTitles(dialog.Handle()), (std::vector<std::string>{"Preferences", "Pravel"}));

    // Each page fills its site over the tab's display area; only the selected one shows.
    for (HWND form : {first, second}) {
      HWND site = GetParent(form);
      EXPECT_EQ(GetParent(site), dialog.Handle());
      RECT siteClient;
      GetClientRect(site, &siteClient);
      RECT r = RectInParent(form);
      EXPECT_EQ(r.left, 0);
      EXPECT_EQ(r.top, 0);
      EXPECT_EQ(r.right, siteClient.right);
      EXPECT_EQ(r.bottom, siteClient.bottom);
    }
    EXPECT_TRUE(IsWindowVisible(first));
    EXPECT_FALSE(IsWindowVisible(second));
    // The first page has the focus, on its first control.
    EXPECT_EQ(GetFocus(), TToolsOptionsPage::FromWindow(first)->Control("ArchiveTypes"));

    TabCtrl_SetCurSel(tabs, 1);
    NMHDR change{tabs, static_cast<UINT_PTR>(OptionsDialog::kTabsId), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageA(dialog.Handle(), WM_NOTIFY, change.idFrom, reinterpret_cast<LPARAM>(&change));
    EXPECT_FALSE(IsWindowVisible(first));
    EXPECT_TRUE(IsWindowVisible(second));
    auto* page = TToolsOptionsPage::FromWindow(second);
    EXPECT_TRUE(IsWindowVisible(page->Control("Button1")));

    SendMessageA(dialog.Handle(), WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(dialog.Result(), IDOK);
  }
  // The dialog closed and released its pages: the controls and their forms are gone.
  EXPECT_EQ(ObjectCount() - before, 0);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_FALSE(IsWindow(second));
}

TEST_F(InOptionsDialog, CancelLeavesTheNewTypeStored) {
  OptionsDialog dialog;
  Page page;
  dialog.AddPage("Pravel", page.control);
  dialog.Create(nullptr);
  page.Choose(2);
  EXPECT_EQ(StoredArchiveType(), "TAR");
  SendMessageA(dialog.Handle(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(dialog.Result(), IDCANCEL);
  EXPECT_EQ(StoredArchiveType(), "TAR");
  // Closed: the form is out of the dialog again and hidden.
  EXPECT_FALSE(IsWindowVisible(page.window));
}

TEST_F(InOptionsDialog, OkAppliesNothingAndTheApplyButtonStaysOff) {
  OptionsDialog dialog;
  Page page;
  dialog.AddPage("Pravel", page.control);
  dialog.Create(nullptr);
  page.Choose(3);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog.Handle(), OptionsDialog::kApplyId)));
  SetString(HKEY_CURRENT_USER, settings::kKeyPath, settings::kArchiveTypeValue, "ZIP");
  SendMessageA(dialog.Handle(), WM_COMMAND, IDOK, 0);
  EXPECT_EQ(StoredArchiveType(), "ZIP");
}

TEST_F(InOptionsDialog, PagesCreatedByProgIdRunModally) {
  const long before = ObjectCount();
  RegisteredPageClass registered;
  OptionsDialog dialog;
  dialog.AddPage("Pravel", kPageProgId);
  EXPECT_EQ(ObjectCount() - before, 1);
  // A user who looks at the page and presses OK.
  std::thread user([] {
    HWND found = nullptr;
    for (int i = 0; i < 500 && !found; ++i) {
      Sleep(10);
      found = FindWindowA("#32770", "Options");
    }
    if (found) PostMessageA(found, WM_COMMAND, IDOK, 0);
  });
  int result = dialog.RunModal(nullptr);
  user.join();
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(ObjectCount() - before, 0);
}

TEST_F(InOptionsDialog, AnUnknownProgIdIsAnError) {
  OptionsDialog dialog;
  EXPECT_THROW(dialog.AddPage("Missing", "PvOutlook.NoSuchPage"), Error);
  EXPECT_EQ(dialog.PageCount(), 0);
}

}  // namespace
}  // namespace pravel::test
