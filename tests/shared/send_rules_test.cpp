// The send rules as the machine's key holds them, the only layer here: each
// default, each value of its kind, and values that cannot be read as their
// kind, which count as their defaults; and the page's writers, into the
// user's own key.
#include "shared/send_rules.h"

#include <gtest/gtest.h>

#include "shared/settings.h"
#include "tests/support/registry_util.h"

namespace pravel {
namespace {

using rules::SendRules;
using Extensions = std::vector<std::string>;

class SendRulesKey : public testing::Test {
 protected:
  void SetUp() override { test::DeleteSettings(); }
  void TearDown() override { test::DeleteSettings(); }
  static void Store(const char* name, const std::string& text) {
    test::SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, name, text);
  }
};

TEST_F(SendRulesKey, MissingKeyAndValuesGiveTheDefaults) {
  EXPECT_EQ(rules::ReadSendRules(), SendRules{});
  Store(rules::kMinSavingValue, "");
  Store(rules::kMinSizeValue, "");
  Store(rules::kNeverValue, "");
  const SendRules r = rules::ReadSendRules();
  EXPECT_EQ(r.minSaving, 0);
  EXPECT_EQ(r.minSize, 0u);
  EXPECT_TRUE(r.never.empty());
}

TEST_F(SendRulesKey, MinimumSavingIsAWholePercentUpTo90) {
  const std::pair<const char*, int> cases[] = {
      {"0", 0}, {"1", 1}, {"25", 25}, {"90", 90}, {"007", 7},
      // Not a whole percent from 0 to 90: the default.
      {"91", 0}, {"100", 0}, {"-5", 0}, {"12.5", 0}, {"12%", 0}, {" 12", 0}, {"twelve", 0},
      {"99999999999999999999", 0},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    Store(rules::kMinSavingValue, text);
    EXPECT_EQ(rules::ReadSendRules().minSaving, expected);
  }
}

TEST_F(SendRulesKey, MinimumSizeIsKilobytesFromZeroUpToTheCap) {
  const std::pair<const char*, uint32_t> cases[] = {
      {"0", 0}, {"3", 3}, {"1024", 1024}, {"2147483647", 2147483647u},
      // Beyond the cap, however many digits: the cap, not the default.
      {"2147483648", 2147483647u}, {"4294967295", 2147483647u}, {"4294967296", 2147483647u},
      {"18446744073709551616", 2147483647u}, {"000000000000000000000000000000000000000012", 12},
      {"999999999999999999999999999999999999999999", 2147483647u},
      // Not a number in digits: the default.
      {"-1", 0}, {"1e3", 0}, {"10 KB", 0}, {"0x10", 0},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    Store(rules::kMinSizeValue, text);
    EXPECT_EQ(rules::ReadSendRules().minSize, expected);
  }
}

TEST_F(SendRulesKey, NeverIsExtensionsInLowerCaseSeparatedByCommasSemicolonsOrBlanks) {
  const std::pair<const char*, Extensions> cases[] = {
      {"jpg", {"jpg"}},
      {"JPG,Png,mp3", {"jpg", "png", "mp3"}},
      {"jpg, png ,  pdf", {"jpg", "png", "pdf"}},
      {"jpg,,png,", {"jpg", "png"}},
      {"jpg;png", {"jpg", "png"}},
      {"jpg tif", {"jpg", "tif"}},
      {" jpg\ttif ; ;png,, ", {"jpg", "tif", "png"}},
      // A leading dot is dropped.
      {".jpg,.png", {"jpg", "png"}},
      {".JPG; .Tif .png", {"jpg", "tif", "png"}},
      // As comma text quotes an entry holding a blank.
      {"\"jpg tif\",pdf", {"jpg", "tif", "pdf"}},
      {"jpg,JPG,.jpg", {"jpg"}},
      // An entry that is no extension is skipped; the others hold.
      {"jpg,tar.gz,png", {"jpg", "png"}},
      {"jpg,..png,pdf", {"jpg", "pdf"}},
      {"jpg,a\\b;png", {"jpg", "png"}},
      {"c:x tif", {"tif"}},
      {"jpg a*b a?b a<b a>b a|b a/b", {"jpg"}},
      {"tar.gz", {}},
      {".", {}},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    Store(rules::kNeverValue, text);
    EXPECT_EQ(rules::ReadSendRules().never, expected);
  }
}

TEST_F(SendRulesKey, ValuesOfAnotherRegistryTypeGiveTheirDefaults) {
  test::SetDword(HKEY_LOCAL_MACHINE, settings::kKeyPath, rules::kMinSavingValue, 50);
  test::SetDword(HKEY_LOCAL_MACHINE, settings::kKeyPath, rules::kMinSizeValue, 10);
  test::SetRaw(HKEY_LOCAL_MACHINE, settings::kKeyPath, rules::kNeverValue, REG_BINARY, "jpg", 3);
  EXPECT_EQ(rules::ReadSendRules(), SendRules{});
  // One bad value leaves the others as stored.
  Store(rules::kMinSizeValue, "64");
  EXPECT_EQ(rules::ReadSendRules().minSize, 64u);
  EXPECT_EQ(rules::ReadSendRules().minSaving, 0);
}

TEST_F(SendRulesKey, WritersStoreStringsInTheUsersKeyThatReadBack) {
  rules::WriteMinSaving(15);
  rules::WriteMinSize(250);
  const Extensions never = {"jpg", "tif", "pdf"};
  rules::WriteNever(never);
  EXPECT_EQ(test::GetString(HKEY_CURRENT_USER, settings::kKeyPath, rules::kMinSavingValue), "15");
  EXPECT_EQ(test::GetString(HKEY_CURRENT_USER, settings::kKeyPath, rules::kMinSizeValue), "250");
  EXPECT_EQ(test::GetString(HKEY_CURRENT_USER, settings::kKeyPath, rules::kNeverValue), "jpg,tif,pdf");
  EXPECT_EQ(rules::ReadSendRules(), (SendRules{15, 250, never}));
  // An empty list of the user's own is in force over the machine's.
  Store(rules::kNeverValue, "pdf");
  rules::WriteNever({});
  EXPECT_EQ(test::GetString(HKEY_CURRENT_USER, settings::kKeyPath, rules::kNeverValue), "");
  EXPECT_EQ(rules::ReadSendRules().never, Extensions{});
  EXPECT_FALSE(test::GetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, rules::kMinSavingValue));
}

TEST_F(SendRulesKey, WritersRaiseWhenTheUsersKeyCannotBeWritten) {
  test::VolatileKeyGuard guard(HKEY_CURRENT_USER, test::kSettingsParentPath);
  EXPECT_THROW(rules::WriteMinSaving(5), RegistryError);
  EXPECT_THROW(rules::WriteNever(Extensions{"jpg"}), RegistryError);
}

TEST(SendRulesText, AnExtensionAsTyped) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"pdf", "pdf"}, {".PDF", "pdf"}, {"  Mp4 ", "mp4"},
      {"", std::nullopt}, {".", std::nullopt}, {"..pdf", std::nullopt}, {"a.b", std::nullopt},
      {"a/b", std::nullopt}, {"*", std::nullopt},
      // What separates entries is in none.
      {"tar gz", std::nullopt}, {"a,b", std::nullopt}, {"a;b", std::nullopt}, {"a\"b", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(rules::ParseExtension(text), expected);
  }
}

}  // namespace
}  // namespace pravel
