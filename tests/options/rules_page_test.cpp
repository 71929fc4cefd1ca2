// The "Pravel Rules" page: laid out as designed in the first page's manner,
// showing the stored rules (the default for a value of the wrong kind) and
// the statistics, writing nothing on opening, and storing each change of a
// control at once.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "shared/send_rules.h"
#include "shared/settings.h"
#include "shared/statistics.h"
#include "tests/dialogs/window_driver.h"
#include "tests/options/page_fixture.h"
#include "tests/support/registry_util.h"

namespace pravel::test {
namespace {

using Names = std::vector<std::string>;

// The order counts: page.Types() is compared with this whole vector, so a type moved within the
// list fails the test just as a missing one does.
const Names kReady = {"jpg", "jpeg", "png", "gif", "mp3", "mp4", "zip", "7z", "rar", "docx", "xlsx", "pptx", "pdf"};

// One control as designed. The four numbers are design units that go through Scaled() before they
// are compared. A text of nullptr leaves the control's text unchecked, because it depends on
// stored values, while "" demands that the text is empty.
struct Expected {
  const char* name;
  const char* windowClass;
  int left, top, width, height;
  const char* text;
};

// Rows are looked up by name, so their order has no meaning, but their number does: it must equal
// the page's count of child windows. A control added to the page needs a row here.
const Expected kControls[] = {
    {"Label1", "Static", 8, 8, 94, 13, "When to Compress"},
    {"Bevel1", "Static", 112, 13, 281, 9, ""},
    {"Label2", "Static", 56, 24, 337, 28,
     "A message goes as it came when its attachments are too small to be worth it, or when their archive "
     "would save too little."},
    {"Label3", "Static", 56, 60, 85, 13, "Minimum &saving:"},
    {"MinSaving", "Edit", 160, 56, 41, 21, nullptr},
    {"MinSavingUpDown", "msctls_updown32", 201, 56, 16, 21, ""},
    {"Label4", "Static", 224, 60, 12, 13, "%"},
    {"Label5", "Static", 56, 88, 85, 13, "Minimum si&ze:"},
    {"MinSize", "Edit", 160, 84, 65, 21, nullptr},
    {"MinSizeUpDown", "msctls_updown32", 225, 84, 16, 21, ""},
    {"Label6", "Static", 248, 88, 16, 13, "KB"},
    {"Label7", "Static", 8, 120, 87, 13, "Never Compress"},
    {"Bevel2", "Static", 104, 125, 289, 9, ""},
    {"Label8", "Static", 56, 136, 145, 13, "&Types:"},
    {"NeverTypes", "SysListView32", 56, 152, 145, 73, ""},
    {"Label9", "Static", 216, 136, 177, 13, "&More types, separated by commas:"},
    {"MoreTypes", "Edit", 216, 152, 177, 21, nullptr},
    {"Label10", "Static", 216, 180, 177, 45,
     "Attachments of these types stay on the message as they are, like archives of the chosen type."},
    {"Label16", "Static", 56, 232, 337, 13, "Never compress for these re&cipients:"},
    {"NeverTo", "Edit", 56, 248, 337, 21, nullptr},
    {"SpaceSavedGroup", "Button", 8, 274, 385, 100, "Space saved"},
    {"Label11", "Static", 24, 290, 150, 13, "Messages compressed:"},
    {"Compressed", "Static", 184, 290, 97, 13, nullptr},
    {"Label12", "Static", 24, 306, 150, 13, "Messages left as they came:"},
    {"LeftAsTheyCame", "Static", 184, 306, 97, 13, nullptr},
    {"Label13", "Static", 24, 322, 150, 13, "Megabytes before:"},
    {"MegabytesBefore", "Static", 184, 322, 97, 13, nullptr},
    {"Label14", "Static", 24, 338, 150, 13, "Megabytes after:"},
    {"MegabytesAfter", "Static", 184, 338, 97, 13, nullptr},
    {"Label15", "Static", 24, 354, 150, 13, "Share saved:"},
    {"ShareSaved", "Static", 184, 354, 97, 13, nullptr},
    {"Reset", "Button", 296, 338, 81, 25, "&Reset"},
};

// Settings and statistics live in the real registry, so each test starts from a known state and
// clears it away afterwards. Stored rules must be in place before the page is constructed, since
// the page shows what it finds on opening.
class RulesPage : public testing::Test {
 protected:
  void SetUp() override {
    SetSettings("ZIP", "yes");
    // Counts left by an earlier run would add to the exact totals that SpaceSavedAndItsReset
    // expects.
    DeleteTree(HKEY_CURRENT_USER, statistics::kKeyPath);
  }
  void TearDown() override {
    DeleteSettings();
    DeleteTree(HKEY_CURRENT_USER, statistics::kKeyPath);
  }
  // Writes to the user's key, and as a string even for the numeric rules; a DWORD there is one of
  // the wrong kinds tested below.
  static void StoreRule(const char* name, const std::string& text) {
    SetString(HKEY_CURRENT_USER, settings::kKeyPath, name, text);
  }
};

TEST_F(RulesPage, EveryControlIsAtItsRectangleInTahomaEightPoints) {
  RulesPageUnderTest page;
  RECT form;
  GetClientRect(page.window, &form);
  EXPECT_EQ(form.right, Scaled(411));
  EXPECT_EQ(form.bottom, Scaled(376));
  EXPECT_EQ(TextOf(page.window), "RulesPage");
  EXPECT_EQ(GetWindowLongA(page.window, GWL_STYLE) & (WS_BORDER | WS_CAPTION | WS_THICKFRAME), 0);

  int children = 0;
  // Walks the direct children only. The lookup by name below finds missing controls, and this
  // count finds surplus ones.
  for (HWND w = GetWindow(page.window, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) ++children;
  EXPECT_EQ(children, static_cast<int>(std::size(kControls)));
  for (const Expected& c : kControls) {
    SCOPED_TRACE(c.name);
    HWND w = page[c.name];
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ClassOf(w), c.windowClass);
    if (c.text) EXPECT_EQ(TextOf(w), c.text);
    RECT r = RectInParent(w);
    EXPECT_EQ(r.left, Scaled(c.left));
    EXPECT_EQ(r.top, Scaled(c.top));
    EXPECT_EQ(r.bottom - r.top, Scaled(c.height));
    // The width is a lower bound, unlike the other three measures: a control may be wider than
    // designed, but not narrower.
    EXPECT_GE(r.right - r.left, Scaled(c.width));
    auto font = reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0));
    // Only controls with a known, non-empty text have their font checked; for the others the
    // handle may be null.
    if (c.text && *c.text) {
      ASSERT_NE(font, nullptr);
      LOGFONTA log{};
      GetObjectA(font, sizeof log, &log);
      EXPECT_STREQ(log.lfFaceName, "Tahoma");
      // A negative height asks GDI for the height of the characters rather than of the cell. At 96
      // dpi, 8 points are 8 * 96 / 72 = 10.67, which MulDiv rounds to 11, so lfHeight is -11.
      EXPECT_EQ(log.lfHeight, -MulDiv(8, Dpi(), 72));
    }
  }
  // Digits only in the number fields, whose arrows count in them.
  EXPECT_TRUE(GetWindowLongA(page["MinSaving"], GWL_STYLE) & ES_NUMBER);
  EXPECT_TRUE(GetWindowLongA(page["MinSize"], GWL_STYLE) & ES_NUMBER);
  EXPECT_FALSE(GetWindowLongA(page["MoreTypes"], GWL_STYLE) & ES_NUMBER);
  EXPECT_FALSE(GetWindowLongA(page["NeverTo"], GWL_STYLE) & ES_NUMBER);
  // An up-down control changes the number in its buddy, so a wrong buddy would make the arrows
  // count in another field.
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(page["MinSavingUpDown"], UDM_GETBUDDY, 0, 0)), page["MinSaving"]);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(page["MinSizeUpDown"], UDM_GETBUDDY, 0, 0)), page["MinSize"]);
  // Both start at -1, so that a control which fills in nothing cannot pass for one whose low end
  // is 0.
  INT low = -1, high = -1;
  SendMessageA(page["MinSavingUpDown"], UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 90);
  EXPECT_EQ(page.Types(), kReady);
}

TEST_F(RulesPage, TabOrderAndLabelsThatLeadToTheirFields) {
  RulesPageUnderTest page;
  Names order;
  const char* names[] = {"MinSaving", "MinSize", "NeverTypes", "MoreTypes", "NeverTo", "Reset"};
  auto nameOf = [&](HWND w) -> std::string {
    for (const char* n : names)
      if (page[n] == w) return n;
    // A stop that is not in the list appears under its window text, which names the intruder when
    // the comparison fails.
    return TextOf(w);
  };
  HWND w = page["MinSaving"];
  // Seven steps for six stops: the last must be MinSaving again, which shows that the order closes
  // and that no further control takes the focus.
  for (int i = 0; i < 7; ++i) {
    order.push_back(nameOf(w));
    w = GetNextDlgTabItem(page.window, w, FALSE);
  }
  EXPECT_EQ(order, (Names{"MinSaving", "MinSize", "NeverTypes", "MoreTypes", "NeverTo", "Reset", "MinSaving"}));
  // Each label with an access key comes right before its field, where the
  // dialog manager moves the focus from it.
  const std::pair<const char*, const char*> labels[] = {
      {"Label3", "MinSaving"}, {"Label5", "MinSize"}, {"Label8", "NeverTypes"}, {"Label9", "MoreTypes"},
      {"Label16", "NeverTo"}};
  for (const auto& [label, field] : labels) EXPECT_EQ(GetWindow(page[label], GW_HWNDNEXT), page[field]) << label;
  auto keys = page.form->AccessKeys();
  std::sort(keys.begin(), keys.end());
  // Sorting keeps duplicates, so two controls sharing a letter would show as a doubled one. The
  // letters come from re&cipients, &More, &Reset, &saving, &Types and si&ze.
  EXPECT_EQ(std::string(keys.begin(), keys.end()), "cmrstz");
}

TEST_F(RulesPage, ShowsTheStoredRulesAndWritesNothingOnOpening) {
  StoreRule(rules::kMinSavingValue, "15");
  StoreRule(rules::kMinSizeValue, "64");
  StoreRule(rules::kNeverValue, "PDF,jpg,iso,cab");
  RulesPageUnderTest page;
  EXPECT_EQ(TextOf(page["MinSaving"]), "15");
  EXPECT_EQ(TextOf(page["MinSize"]), "64");
  // The stored list is split in two: types the list offers become ticks, in the list's order and
  // in lower case, and the rest goes to the field.
  EXPECT_EQ(page.Ticked(), (Names{"jpg", "pdf"}));
  EXPECT_EQ(TextOf(page["MoreTypes"]), "iso, cab");
  EXPECT_EQ(StoredRule(rules::kMinSavingValue), "15");
  // Capitals and order are still those stored. A page that wrote its own reading back would have
  // left "jpg,pdf,iso,cab".
  EXPECT_EQ(StoredRule(rules::kNeverValue), "PDF,jpg,iso,cab");
}

TEST_F(RulesPage, ValuesOfTheWrongKindShowTheirDefaults) {
  struct Case {
    const char* name;
    std::optional<std::string> text;
    DWORD dword;
  };
  // A case without text stores its number as a DWORD. 95 lies above the limit of 90 and, being
  // stored rather than typed, falls back to 0 instead of being cut to 90.
  const Case cases[] = {
      {rules::kMinSavingValue, "95", 0}, {rules::kMinSavingValue, "ten", 0},
      {rules::kMinSavingValue, std::nullopt, 40}, {rules::kMinSizeValue, "-3", 0},
      {rules::kMinSizeValue, std::nullopt, 7}, {rules::kNeverValue, std::nullopt, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.text.value_or("(a number)"));
    SetSettings("ZIP", "yes");
    if (c.text)
      StoreRule(c.name, *c.text);
    else
      SetDword(HKEY_CURRENT_USER, settings::kKeyPath, c.name, c.dword);
    RulesPageUnderTest page;
    EXPECT_EQ(TextOf(page["MinSaving"]), "0");
    EXPECT_EQ(TextOf(page["MinSize"]), "0");
    EXPECT_TRUE(page.Ticked().empty());
    EXPECT_EQ(TextOf(page["MoreTypes"]), "");
    // Opening leaves the stored value as it is.
    EXPECT_EQ(StoredType(c.name), c.text ? static_cast<DWORD>(REG_SZ) : static_cast<DWORD>(REG_DWORD));
  }
}

TEST_F(RulesPage, EachChangeIsStoredAtOnce) {
  RulesPageUnderTest page;
  page.Type("MinSaving", "25");
  EXPECT_EQ(StoredRule(rules::kMinSavingValue), "25");
  page.Arrow("MinSaving", true);
  EXPECT_EQ(TextOf(page["MinSaving"]), "26");
  EXPECT_EQ(StoredRule(rules::kMinSavingValue), "26");
  // An empty field, as while typing, stores nothing.
  page.Type("MinSaving", "");
  EXPECT_EQ(StoredRule(rules::kMinSavingValue), "26");

  page.Type("MinSize", "100");
  // The down arrow takes one from the typed 100, and the result is stored without a further event.
  page.Arrow("MinSize", false);
  EXPECT_EQ(StoredRule(rules::kMinSizeValue), "99");

  page.Tick("pdf", true);
  EXPECT_EQ(StoredRule(rules::kNeverValue), "pdf");
  page.Tick("jpg", true);
  // Ticks are stored in the order of the list, not of the clicks: pdf was ticked first but follows
  // jpg.
  EXPECT_EQ(StoredRule(rules::kNeverValue), "jpg,pdf");
  page.Type("MoreTypes", "ISO, .cab,, tar.gz, pdf");
  // Ticked types come first, then the typed ones. "ISO" is put in lower case, ".cab" loses its
  // dot, the empty entry and "tar.gz" are dropped, and pdf, already ticked, is not stored twice.
  EXPECT_EQ(StoredRule(rules::kNeverValue), "jpg,pdf,iso,cab");
  page.Tick("jpg", false);
  EXPECT_EQ(StoredRule(rules::kNeverValue), "pdf,iso,cab");
  page.Tick("pdf", false);
  page.Type("MoreTypes", "");
  EXPECT_EQ(StoredRule(rules::kNeverValue), "");
  // Changing the list leaves the two numbers stored earlier as they were.
  EXPECT_EQ(rules::ReadSendRules(), (rules::SendRules{26, 99, {}}));
}

TEST_F(RulesPage, TheNeverListIsShownAsTheSendReadsIt) {
  // Commas, semicolons and blanks all separate, also when doubled. The leading dot and the
  // capitals go, "tar.gz" and "a*b" are dropped, and jpg, tif, png and iso remain.
  StoreRule(rules::kNeverValue, ".JPG;tif  tar.gz,Png iso a*b");
  RulesPageUnderTest page;
  EXPECT_EQ(page.Ticked(), (Names{"jpg", "png"}));
  EXPECT_EQ(TextOf(page["MoreTypes"]), "tif, iso");
  EXPECT_EQ(StoredRule(rules::kNeverValue), ".JPG;tif  tar.gz,Png iso a*b");

  // Typed with dots, semicolons and blanks: stored as the send reads it, and
  // shown so once the field is left, the ready types among the ticks.
  page.Tick("jpg", false);
  page.Tick("png", false);
  page.Type("MoreTypes", ".ISO; cab tar.gz  .PDF,a<b");
  // Since pdf is typed and not yet ticked, it keeps its typed place at the end.
  EXPECT_EQ(StoredRule(rules::kNeverValue), "iso,cab,pdf");
  // The field still holds the raw text; tidying it before the user leaves would change words under
  // the typing.
  EXPECT_EQ(TextOf(page["MoreTypes"]), ".ISO; cab tar.gz  .PDF,a<b");
  page.Leave("MoreTypes");
  EXPECT_EQ(TextOf(page["MoreTypes"]), "iso, cab");
  EXPECT_EQ(page.Ticked(), (Names{"pdf"}));
  // Leaving turns pdf into a tick but does not store again: a list written anew would put ticks
  // first, as "pdf,iso,cab".
  EXPECT_EQ(StoredRule(rules::kNeverValue), "iso,cab,pdf");
  EXPECT_EQ(rules::ReadSendRules().never, (Names{"iso", "cab", "pdf"}));
}

TEST_F(RulesPage, ANumberBeyondItsRangeIsTheRangesEndAndAnEmptyFieldShowsTheOneInForce) {
  StoreRule(rules::kMinSavingValue, "20");
  RulesPageUnderTest page;
  // "95" as typed: 9 first, then a saving beyond 90, which is 90.
  page.Type("MinSaving", "9");
  EXPECT_EQ(StoredRule(rules::kMinSavingValue), "9");
  page.Type("MinSaving", "95");
  // A typed number is cut to the range at once, in the field as well as in the registry.
  EXPECT_EQ(TextOf(page["MinSaving"]), "90");
  EXPECT_EQ(StoredRule(rules::kMinSavingValue), "90");
  page.Type("MinSaving", "");
  EXPECT_EQ(StoredRule(rules::kMinSavingValue), "90");
  page.Leave("MinSaving");
  // Leaving the empty field brings back the last number stored.
  EXPECT_EQ(TextOf(page["MinSaving"]), "90");
  page.Type("MinSaving", "07");
  page.Leave("MinSaving");
  // The leading zero goes from the field once it is left; the stored text is plain "7".
  EXPECT_EQ(TextOf(page["MinSaving"]), "7");
  EXPECT_EQ(StoredRule(rules::kMinSavingValue), "7");

  // Too large even for 32 unsigned bits, so a conversion that wrapped round would show some other
  // number than the cap of 2^31 - 1.
  page.Type("MinSize", "9999999999");
  EXPECT_EQ(TextOf(page["MinSize"]), "2147483647");
  EXPECT_EQ(StoredRule(rules::kMinSizeValue), "2147483647");
  page.Type("MinSize", "");
  page.Leave("MinSize");
  EXPECT_EQ(TextOf(page["MinSize"]), "2147483647");
  EXPECT_EQ(rules::ReadSendRules(), (rules::SendRules{7, 2147483647u, {}}));
}

// A size too large still counts as a number and is cut to the cap, whereas a stored saving above
// 90 falls back to 0. The stored text is not corrected on opening.
TEST_F(RulesPage, AStoredSizeBeyondTheCapShowsTheCap) {
  StoreRule(rules::kMinSizeValue, "99999999999999");
  RulesPageUnderTest page;
  EXPECT_EQ(TextOf(page["MinSize"]), "2147483647");
  EXPECT_EQ(StoredRule(rules::kMinSizeValue), "99999999999999");
}

TEST_F(RulesPage, SpaceSavedAndItsReset) {
  // Before: 3 + 1 = 4 megabytes; after: 1 + 1 = 2; saved: 2 of 4, or 50 percent. The second
  // message saves nothing but still counts as compressed.
  statistics::AddCompressed(3 * 1024 * 1024, 1024 * 1024);
  statistics::AddCompressed(1024 * 1024, 1024 * 1024);
  // Adds to the count of messages only; the megabytes below stay those of the two compressed ones.
  statistics::AddLeftAsItCame();
  RulesPageUnderTest page;
  EXPECT_EQ(TextOf(page["Compressed"]), "2");
  EXPECT_EQ(TextOf(page["LeftAsTheyCame"]), "1");
  EXPECT_EQ(TextOf(page["MegabytesBefore"]), "4.00");
  EXPECT_EQ(TextOf(page["MegabytesAfter"]), "2.00");
  EXPECT_EQ(TextOf(page["ShareSaved"]), "50.0 %");
  page.Click("Reset");
  // Reset removes the whole key rather than storing zeros, and the open page shows the zeros at
  // once.
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, statistics::kKeyPath));
  EXPECT_EQ(TextOf(page["Compressed"]), "0");
  EXPECT_EQ(TextOf(page["LeftAsTheyCame"]), "0");
  EXPECT_EQ(TextOf(page["MegabytesBefore"]), "0.00");
  EXPECT_EQ(TextOf(page["ShareSaved"]), "0.0 %");
}

TEST(RulesPageTexts, MegabytesAndTheShareSaved) {
  EXPECT_EQ(MegabytesText(0), "0.00");
  EXPECT_EQ(MegabytesText(1536 * 1024), "1.50");
  // The byte count needs more than 32 bits. A megabyte is 1024 * 1024 bytes here, so
  // 10,000,000,000 / 1,048,576 gives 9536.74.
  EXPECT_EQ(MegabytesText(10'000'000'000ull), "9536.74");
  // The last two numbers are the bytes before and after: (1000 - 250) / 1000 is 75 percent.
  EXPECT_EQ(ShareSavedText({1, 0, 1000, 250}), "75.0 %");
  // Archives larger than their files, as with no minimum saving.
  EXPECT_EQ(ShareSavedText({1, 0, 1000, 1100}), "-10.0 %");
  // With only messages left as they came there are no bytes before, and the share must be zero
  // rather than a division by it.
  EXPECT_EQ(ShareSavedText({0, 3, 0, 0}), "0.0 %");
}

}  // namespace
}  // namespace pravel::test
