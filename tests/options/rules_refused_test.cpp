// The rules page for a user without the rights to write below
// HKEY_LOCAL_MACHINE: every change of a rule is stored in the user's own key
// all the same. When the user's key refuses, opening shows nothing, every
// change of a rule is refused with the first page's box while the controls
// keep the user's choice, and the statistics can still be reset.
#include <gtest/gtest.h>
#include <windows.h>

#include "shared/registry_probe.h"
#include "shared/send_rules.h"
#include "shared/settings.h"
#include "shared/statistics.h"
#include "tests/options/page_fixture.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/registry_util.h"

namespace pravel::test {
namespace {

// While a guard holds this key, IsRegistryWritable() answers no, as SetUpTestSuite asserts.
constexpr char kProbeParent[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved\\TLVN";
constexpr char kRefusal[] = "Administrative rights required. Please contact your system administrator for help.";

class RefusedRulesPage : public testing::Test {
 protected:
  // Runs once, ahead of the first test. The guard ends with this function, so its key is not there
  // while the tests run.
  static void SetUpTestSuite() {
    VolatileKeyGuard blocked(HKEY_LOCAL_MACHINE, kProbeParent);
    ASSERT_FALSE(IsRegistryWritable());
  }
  void SetUp() override {
    DeleteSettings();
    SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, settings::kArchiveTypeValue, "ZIP");
    SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, settings::kNoteValue, "yes");
    // A rule in the machine's key gives the tests something to compare: it must show on opening
    // and still be 10 after every change.
    SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, rules::kMinSavingValue, "10");
  }
  void TearDown() override {
    DeleteSettings();
    DeleteTree(HKEY_CURRENT_USER, statistics::kKeyPath);
  }
  // The framework builds a new fixture for each test, so the boxes counted are those of one test
  // alone.
  MessageBoxWatcher boxes_{"Unable to change Pravel setting"};
};

TEST_F(RefusedRulesPage, ChangesAreStoredInTheUsersKeyAlthoughTheProbeSaysNo) {
  RulesPageUnderTest page;
  EXPECT_EQ(TextOf(page["MinSaving"]), "10");
  page.Type("MinSaving", "30");
  page.Tick("pdf", true);
  EXPECT_TRUE(boxes_.Boxes().empty());
  EXPECT_EQ(StoredRule(rules::kMinSavingValue), "30");
  EXPECT_EQ(StoredRule(rules::kNeverValue), "pdf");
  // The user's 30 now stands beside the machine's 10; the change does not reach the machine's key.
  EXPECT_EQ(MachineValue(rules::kMinSavingValue), "10");
  EXPECT_EQ(MachineValue(rules::kNeverValue), std::nullopt);
}

TEST_F(RefusedRulesPage, EveryChangeTheUsersKeyRefusesIsRefusedAndTheControlsKeepTheChoice) {
  // Declared before the page, so the refusal is in force from its opening until after it is
  // destroyed.
  VolatileKeyGuard refused(HKEY_CURRENT_USER, kSettingsParentPath);
  RulesPageUnderTest page;
  EXPECT_TRUE(boxes_.Boxes().empty());
  page.Type("MinSaving", "30");
  page.Type("MinSize", "5");
  page.Tick("pdf", true);
  page.Type("MoreTypes", "iso");
  const auto shown = boxes_.Boxes();
  // Four changes, four boxes: a refusal does not silence the ones that follow.
  ASSERT_EQ(shown.size(), 4u);
  for (const auto& box : shown) {
    EXPECT_EQ(box.text, kRefusal);
    // The page is a child window, so the box belongs to the top-level window above it.
    EXPECT_EQ(box.owner, GetAncestor(page.window, GA_ROOT));
  }
  EXPECT_EQ(MachineValue(rules::kMinSavingValue), "10");
  EXPECT_EQ(MachineValue(rules::kMinSizeValue), std::nullopt);
  EXPECT_EQ(MachineValue(rules::kNeverValue), std::nullopt);
  // A refused change leaves not even an empty settings key behind.
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, settings::kKeyPath));
  // The field shows 30 although 10 is still what is stored.
  EXPECT_EQ(TextOf(page["MinSaving"]), "30");
  EXPECT_EQ(page.Ticked(), (std::vector<std::string>{"pdf"}));
}

TEST_F(RefusedRulesPage, RecipientsTheUsersKeyRefusesAreRefusedAndTheFieldKeepsThem) {
  VolatileKeyGuard refused(HKEY_CURRENT_USER, kSettingsParentPath);
  RulesPageUnderTest page;
  page.Type("NeverTo", "Ann@Example.com; bob");
  ASSERT_EQ(boxes_.Texts(), (std::vector<std::string>{kRefusal}));
  EXPECT_EQ(boxes_.Boxes().front().owner, GetAncestor(page.window, GA_ROOT));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, settings::kKeyPath));
  EXPECT_EQ(MachineValue(rules::kNeverToValue), std::nullopt);
  page.Leave("NeverTo");
  // Leaving tidies the field although nothing was stored: the address is put in lower case, and
  // "bob", which has no domain, is dropped.
  EXPECT_EQ(TextOf(page["NeverTo"]), "ann@example.com");
  // Still the one box from typing; leaving the field does not bring up a second.
  EXPECT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(MachineValue(rules::kNeverToValue), std::nullopt);
}

TEST_F(RefusedRulesPage, TheStatisticsAreTheUsersOwnToReset) {
  // The guard stands over the settings only. The statistics have a key of their own, so the count
  // below is stored and cleared while changes of the rules would be refused.
  VolatileKeyGuard refused(HKEY_CURRENT_USER, kSettingsParentPath);
  statistics::AddLeftAsItCame();
  RulesPageUnderTest page;
  EXPECT_EQ(TextOf(page["LeftAsTheyCame"]), "1");
  page.Click("Reset");
  EXPECT_TRUE(boxes_.Boxes().empty());
  EXPECT_EQ(TextOf(page["LeftAsTheyCame"]), "0");
}

}  // namespace
}  // namespace pravel::test
