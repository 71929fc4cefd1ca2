// A user without the rights to write below HKEY_LOCAL_MACHINE: the probe says
// no (once for the whole process), and every change the page would store is
// refused with the same box, while the controls keep what the user chose.
#include <gtest/gtest.h>
#include <windows.h>

#include "fPropetyPage.h"
#include "message_box_watcher.h"
#include "page_fixture.h"
#include "registry_probe.h"
#include "registry_util.h"
#include "settings.h"

namespace pravel::test {
namespace {

constexpr char kProbeParent[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved\\TLVN";
constexpr char kRefusal[] = "Administrative rights required. Please contact your system administrator for help.";

class RefusedPage : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The first change of the process runs the probe, which cannot create its key.
    VolatileKeyGuard blocked(HKEY_LOCAL_MACHINE, kProbeParent);
    ASSERT_FALSE(IsRegistryWritable());
  }
  void SetUp() override { fake_engine::Offer("ZIP,TAR,TGZ"); }
  void TearDown() override { DeleteTree(HKEY_LOCAL_MACHINE, settings::kKeyPath); }

  MessageBoxWatcher boxes_{"Unable to change Pravel setting"};
};

TEST_F(RefusedPage, OpeningWithANoteOtherThanYesShowsTheRefusal) {
  SetSettings("ZIP", "Yes");
  Page page;
  auto shown = boxes_.Boxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, kRefusal);
  EXPECT_EQ(shown[0].owner, GetAncestor(page.window, GA_ROOT));
  EXPECT_FALSE(page.NoteChecked());
  EXPECT_EQ(StoredNote(), "Yes");
}

TEST_F(RefusedPage, OpeningWithNoteYesShowsNothing) {
  SetSettings("ZIP", "yes");
  Page page;
  EXPECT_TRUE(boxes_.Boxes().empty());
  EXPECT_TRUE(page.NoteChecked());
}

TEST_F(RefusedPage, ChangesAreRefusedAndTheControlsKeepTheChoice) {
  SetSettings("ZIP", "yes");
  Page page;
  page.Choose(2);
  page.Click("Note");
  page.Choose(0);
  EXPECT_EQ(boxes_.Texts(), (std::vector<std::string>{kRefusal, kRefusal, kRefusal}));
  EXPECT_EQ(StoredArchiveType(), "ZIP");
  EXPECT_EQ(StoredNote(), "yes");
  EXPECT_EQ(page.SelectedText(), "Don't compress");
  EXPECT_FALSE(page.NoteChecked());
}

TEST_F(RefusedPage, ThePageShowsTheStoredValuesAgainWhenReopened) {
  SetSettings("TGZ", "yes");
  {
    Page page;
    page.Choose(1);
  }
  Page again;
  EXPECT_EQ(again.SelectedText(), "TGZ");
}

}  // namespace
}  // namespace pravel::test
