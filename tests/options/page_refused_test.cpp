// A user without the rights to write below HKEY_LOCAL_MACHINE, as Outlook
// without elevation runs: the probe says no (once for the whole process), and
// the page stores every change in the user's own key all the same. Only when
// the user's key refuses is a change refused, with the same box each time,
// while the controls keep what the user chose.
#include <gtest/gtest.h>
#include <windows.h>

#include "options/fPropetyPage.h"
#include "shared/registry_probe.h"
#include "shared/settings.h"
#include "tests/options/page_fixture.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/registry_util.h"

namespace pravel::test {
namespace {

constexpr char kProbeParent[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved\\TLVN";
constexpr char kRefusal[] = "Administrative rights required. Please contact your system administrator for help.";

class RefusedPage : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The first question of the process runs the probe, which cannot create its key.
    VolatileKeyGuard blocked(HKEY_LOCAL_MACHINE, kProbeParent);
    ASSERT_FALSE(IsRegistryWritable());
  }
  void SetUp() override {
    fake_engine::Offer("ZIP,TAR,TGZ");
    DeleteSettings();
  }
  void TearDown() override { DeleteSettings(); }

  // The machine's default, as the package writes it.
  static void SetMachine(const char* archiveType, const char* note) {
    SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, settings::kArchiveTypeValue, archiveType);
    SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, settings::kNoteValue, note);
  }
  MessageBoxWatcher boxes_{"Unable to change Pravel setting"};
};

TEST_F(RefusedPage, ChangesAreStoredInTheUsersKeyAlthoughTheProbeSaysNo) {
  SetMachine("ZIP", "Yes");
  {
    Page page;
    EXPECT_FALSE(page.NoteChecked());
    page.Choose(2);
    page.Click("Note");
  }
  EXPECT_TRUE(boxes_.Boxes().empty());
  EXPECT_EQ(StoredArchiveType(), "TAR");
  EXPECT_EQ(StoredNote(), "yes");
  EXPECT_EQ(MachineValue(settings::kArchiveTypeValue), "ZIP");
  EXPECT_EQ(MachineValue(settings::kNoteValue), "Yes");
  Page again;
  EXPECT_EQ(again.SelectedText(), "TAR");
  EXPECT_TRUE(again.NoteChecked());
}

TEST_F(RefusedPage, OpeningWithANoteOtherThanYesShowsTheRefusalWhenTheUsersKeyRefuses) {
  SetMachine("ZIP", "Yes");
  VolatileKeyGuard refused(HKEY_CURRENT_USER, kSettingsParentPath);
  Page page;
  auto shown = boxes_.Boxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, kRefusal);
  EXPECT_EQ(shown[0].owner, GetAncestor(page.window, GA_ROOT));
  EXPECT_FALSE(page.NoteChecked());
  EXPECT_EQ(MachineValue(settings::kNoteValue), "Yes");
  EXPECT_EQ(StoredNote(), std::nullopt);
}

TEST_F(RefusedPage, OpeningWithNoteYesShowsNothing) {
  SetMachine("ZIP", "yes");
  VolatileKeyGuard refused(HKEY_CURRENT_USER, kSettingsParentPath);
  Page page;
  EXPECT_TRUE(boxes_.Boxes().empty());
  EXPECT_TRUE(page.NoteChecked());
}

TEST_F(RefusedPage, ChangesTheUsersKeyRefusesAreRefusedAndTheControlsKeepTheChoice) {
  SetMachine("ZIP", "yes");
  VolatileKeyGuard refused(HKEY_CURRENT_USER, kSettingsParentPath);
  Page page;
  page.Choose(2);
  page.Click("Note");
  page.Choose(0);
  EXPECT_EQ(boxes_.Texts(), (std::vector<std::string>{kRefusal, kRefusal, kRefusal}));
  EXPECT_EQ(MachineValue(settings::kArchiveTypeValue), "ZIP");
  EXPECT_EQ(MachineValue(settings::kNoteValue), "yes");
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, settings::kKeyPath));
  EXPECT_EQ(page.SelectedText(), "Don't compress");
  EXPECT_FALSE(page.NoteChecked());
}

TEST_F(RefusedPage, ThePageShowsTheValuesInForceAgainWhenReopened) {
  SetMachine("TGZ", "yes");
  VolatileKeyGuard refused(HKEY_CURRENT_USER, kSettingsParentPath);
  {
    Page page;
    page.Choose(1);
  }
  Page again;
  EXPECT_EQ(again.SelectedText(), "TGZ");
}

}  // namespace
}  // namespace pravel::test
