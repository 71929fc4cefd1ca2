// What the page reads when it opens and what it stores when the user changes
// something: the list and its selection, the note switch, every change
// stored at once in the user's own key, and values of another kind.
#include <gtest/gtest.h>
#include <windows.h>

#include "options/page_control.h"
#include "shared/settings.h"
#include "shared/win/object_count.h"
#include "tests/options/page_fixture.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/registry_util.h"

namespace pravel::test {
namespace {

using Items = std::vector<std::string>;

constexpr char kCaption[] = "options_page_test";

class PageSettings : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(fake_engine::LoadedFrom().find("fake_engine"), std::string::npos) << fake_engine::LoadedFrom();
    fake_engine::Offer("ZIP,TAR,TGZ");
  }
  void TearDown() override { DeleteSettings(); }
};

struct SelectionCase {
  const char* what;
  const char* stored;  // null: no value
  const char* offered;  // null: the engine returns a null pointer
  Items items;
  int selected;
};

TEST_F(PageSettings, TheListAndItsSelection) {
  const SelectionCase cases[] = {
      {"a stored type", "TAR", "ZIP,TAR,TGZ", {"Don't compress", "ZIP", "TAR", "TGZ"}, 2},
      {"no stored type selects ZIP", nullptr, "ZIP,TAR,TGZ", {"Don't compress", "ZIP", "TAR", "TGZ"}, 1},
      {"an empty stored type selects ZIP", "", "TGZ,ZIP", {"Don't compress", "TGZ", "ZIP"}, 2},
      {"empty, and no ZIP offered", "", "TAR,TGZ", {"Don't compress", "TAR", "TGZ"}, 0},
      {"other letter case", "tgz", "ZIP,TAR,TGZ", {"Don't compress", "ZIP", "TAR", "TGZ"}, 3},
      {"Don't compress", "Don't compress", "ZIP,TAR,TGZ", {"Don't compress", "ZIP", "TAR", "TGZ"}, 0},
      {"a type the engine lacks", "RAR", "ZIP,TAR,TGZ", {"Don't compress", "ZIP", "TAR", "TGZ"}, 0},
      {"a name listed twice: the first", "tar", "ZIP,TAR,tar", {"Don't compress", "ZIP", "TAR", "tar"}, 2},
      {"the engine's order, unsorted", "ZIP", "TGZ,ZIP,TAR", {"Don't compress", "TGZ", "ZIP", "TAR"}, 2},
      {"no types offered", "ZIP", "", {"Don't compress"}, 0},
      {"a null pointer from the engine", "ZIP", nullptr, {"Don't compress"}, 0},
  };
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetSettings(c.stored, "yes");
    fake_engine::Offer(c.offered);
    Page page;
    EXPECT_EQ(page.Items(), c.items);
    EXPECT_EQ(page.SelectedIndex(), c.selected);
    // Opening stores no archive type: the stored text stays as it was.
    EXPECT_EQ(StoredArchiveType(), c.stored ? std::optional<std::string>(c.stored) : std::nullopt);
  }
}

TEST_F(PageSettings, OpeningWritesNeitherValueWhenNoteIsYes) {
  // Written values would come back as REG_SZ.
  SetSettings("zip", "yes", REG_EXPAND_SZ);
  Page page;
  EXPECT_TRUE(page.NoteChecked());
  EXPECT_EQ(page.SelectedText(), "ZIP");
  EXPECT_EQ(StoredType(settings::kArchiveTypeValue), static_cast<DWORD>(REG_EXPAND_SZ));
  EXPECT_EQ(StoredType(settings::kNoteValue), static_cast<DWORD>(REG_EXPAND_SZ));
}

TEST_F(PageSettings, ANoteOtherThanYesIsStoredAsNoOnOpening) {
  for (const char* note : {"Yes", "no", "YES", "", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(note ? note : "(missing)");
    SetSettings("ZIP", note, REG_EXPAND_SZ);
    Page page;
    EXPECT_FALSE(page.NoteChecked());
    EXPECT_EQ(StoredNote(), "no");
    EXPECT_EQ(StoredType(settings::kNoteValue), static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(StoredType(settings::kArchiveTypeValue), static_cast<DWORD>(REG_EXPAND_SZ));
  }
}

TEST_F(PageSettings, OpeningWithoutASettingsKeyCreatesIt) {
  DeleteSettings();
  Page page;
  EXPECT_EQ(page.SelectedText(), "ZIP");
  EXPECT_FALSE(page.NoteChecked());
  EXPECT_EQ(StoredArchiveType(), std::nullopt);
  EXPECT_EQ(StoredNote(), "no");
}

TEST_F(PageSettings, EveryChangeIsStoredAtOnce) {
  SetSettings("ZIP", "yes");
  Page page;
  page.Choose(2);
  EXPECT_EQ(StoredArchiveType(), "TAR");
  page.Choose(0);
  EXPECT_EQ(StoredArchiveType(), "Don't compress");
  page.Choose(3);
  EXPECT_EQ(StoredArchiveType(), "TGZ");
  page.Click("Note");
  EXPECT_FALSE(page.NoteChecked());
  EXPECT_EQ(StoredNote(), "no");
  page.Click("Note");
  EXPECT_EQ(StoredNote(), "yes");
  EXPECT_EQ(StoredType(settings::kArchiveTypeValue), static_cast<DWORD>(REG_SZ));
}

TEST_F(PageSettings, TheSelectedItemsTextIsStoredAsShown) {
  // The stored "tgz" selects "TGZ"; choosing again stores the item's own text.
  SetSettings("tgz", "yes");
  Page page;
  EXPECT_EQ(StoredArchiveType(), "tgz");
  page.Choose(page.SelectedIndex());
  EXPECT_EQ(StoredArchiveType(), "TGZ");
}

TEST_F(PageSettings, ASettingOfAnotherRegistryTypeLeavesTheNextLayerInForce) {
  // A number in the user's own key counts as no value there: the machine's
  // default is shown, and opening leaves the number as it is.
  for (const char* name : {settings::kArchiveTypeValue, settings::kNoteValue}) {
    SCOPED_TRACE(name);
    SetSettings("ZIP", "no");
    SetDword(HKEY_CURRENT_USER, settings::kKeyPath, name, 1);
    SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, settings::kArchiveTypeValue, "TGZ");
    SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, settings::kNoteValue, "yes");
    Page page;
    const bool archiveType = std::string_view(name).empty();
    EXPECT_EQ(page.SelectedText(), archiveType ? "TGZ" : "ZIP");
    EXPECT_EQ(page.NoteChecked(), !archiveType);
    EXPECT_EQ(StoredType(name), static_cast<DWORD>(REG_DWORD));
  }
}

TEST_F(PageSettings, WithTheMachinesKeyNotWritableChangesGoToTheUsersKey) {
  // As Outlook without elevation: nothing below HKEY_LOCAL_MACHINE can be written.
  DeleteSettings();
  VolatileKeyGuard blocked(HKEY_LOCAL_MACHINE, kSettingsParentPath);
  MessageBoxWatcher errors(kCaption);
  MessageBoxWatcher refusals(kRefusalCaption);
  // No note anywhere: opening stores "no".
  Page page;
  EXPECT_EQ(StoredNote(), "no");
  page.Choose(2);
  page.Click("Note");
  EXPECT_EQ(StoredArchiveType(), "TAR");
  EXPECT_EQ(StoredNote(), "yes");
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, settings::kKeyPath));
  EXPECT_TRUE(errors.Boxes().empty());
  EXPECT_TRUE(refusals.Boxes().empty());
}

}  // namespace
}  // namespace pravel::test
