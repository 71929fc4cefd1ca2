// The send rules' decisions, below and above each threshold.
#include "addin/send_rule_decisions.h"

#include <gtest/gtest.h>

#include "shared/win/ansi.h"

namespace pravel {
namespace {

// The never list defaults to empty, so the size and saving cases below run without it.
rules::SendRules Rules(int minSaving, uint32_t minSize, std::vector<std::string> never = {}) {
  return {minSaving, minSize, std::move(never)};
}

// What counts is the text after the last dot of the file name itself: "photo.jpg.txt" goes by
// "txt", and the dot in "dir.jpg\file" belongs to a folder. The whole extension must match, so
// "jpeg" and "jpg_" don't count as "jpg".
TEST(SendRuleDecisions, NeverListByExtensionInAnyLetterCase) {
  const rules::SendRules r = Rules(0, 0, {"jpg", "pdf", "tar gz"});
  const std::pair<const wchar_t*, bool> cases[] = {
      {L"photo.jpg", true}, {L"PHOTO.JPG", true}, {L"Photo.JpG", true}, {L"C:\\x\\scan.Pdf", true},
      {L"a.tar gz", true},  {L"\u00c4rger.jpg", true}, {L"photo.jpeg", false}, {L"jpg", false},
      {L"photo.jpg.txt", false}, {L"photo.", false}, {L"dir.jpg\\file", false}, {L"photo.jpg_", false},
  };
  for (const auto& [name, stays] : cases) EXPECT_EQ(StaysByRule(name, r), stays) << WideToAnsi(name);
  EXPECT_FALSE(StaysByRule(L"photo.jpg", Rules(0, 0)));
}

TEST(SendRuleDecisions, MinimumSizeInKilobytes) {
  EXPECT_TRUE(WorthMerging(0, Rules(0, 0)));
  // The minimum is inclusive: 10 KB is 10240 bytes, so 10239 falls short and 10240 is enough.
  EXPECT_FALSE(WorthMerging(10 * 1024 - 1, Rules(0, 10)));
  EXPECT_TRUE(WorthMerging(10 * 1024, Rules(0, 10)));
  EXPECT_FALSE(WorthMerging(rules::kMaxMinSize * 1024ull - 1, Rules(0, rules::kMaxMinSize)));
  EXPECT_TRUE(WorthMerging(rules::kMaxMinSize * 1024ull, Rules(0, rules::kMaxMinSize)));
}

TEST(SendRuleDecisions, MinimumSavingInPercent) {
  struct Case {
    int minSaving;
    uint64_t merged, archive;
    bool worth;
  };
  // The saving is also inclusive: at 10 percent, 1000 bytes may become 900, but 901 saves only 9.9
  // percent. With nothing merged, a minimum of 1 already fails. The last two rows differ by one
  // byte at sizes beyond 32 bits.
  const Case cases[] = {
      // No minimum: even a larger archive goes, as it always did.
      {0, 100, 130, true}, {0, 0, 22, true},
      {10, 1000, 900, true}, {10, 1000, 901, false}, {10, 1000, 1000, false}, {10, 1000, 1200, false},
      {90, 1000, 100, true}, {90, 1000, 101, false}, {1, 0, 0, false},
      {50, 10'000'000'000'000ull, 5'000'000'000'000ull, true},
      {50, 10'000'000'000'000ull, 5'000'000'000'001ull, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WorthAttaching(c.merged, c.archive, Rules(c.minSaving, 0)), c.worth)
        << c.minSaving << "% " << c.merged << " -> " << c.archive;
}

}  // namespace
}  // namespace pravel
