// The space saved below HKEY_CURRENT_USER: 64-bit counters that add up,
// stay at their largest value, read as 0 when missing or of another type,
// and go with a reset.
#include "shared/statistics.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/support/debug_output.h"
#include "tests/support/registry_util.h"

namespace pravel {
namespace {

using statistics::Statistics;

class StatisticsKey : public testing::Test {
 protected:
  void SetUp() override { test::DeleteTree(HKEY_CURRENT_USER, statistics::kKeyPath); }
  void TearDown() override { test::DeleteTree(HKEY_CURRENT_USER, statistics::kKeyPath); }
};

TEST_F(StatisticsKey, StartAtZeroAndAddUpPerMessage) {
  // Reading alone must not make the key, which the next line checks before anything is added.
  EXPECT_EQ(statistics::Read(), Statistics{});
  EXPECT_FALSE(test::KeyExists(HKEY_CURRENT_USER, statistics::kKeyPath));
  // 5,000,000,000 is beyond the 4,294,967,295 that 32 bits can hold, so a counter cut to a DWORD
  // anywhere on the way would show in the sum. The bytes sent come to 1,000 + 200 = 1,200.
  ASSERT_TRUE(statistics::AddCompressed(5'000'000'000ull, 1'000));
  ASSERT_TRUE(statistics::AddCompressed(300, 200));
  ASSERT_TRUE(statistics::AddLeftAsItCame());
  EXPECT_EQ(statistics::Read(), (Statistics{2, 1, 5'000'000'300ull, 1'200}));
  // As REG_QWORD, beyond 32 bits.
  uint64_t raw = 0;
  DWORD type = 0;
  DWORD size = sizeof raw;
  // RRF_RT_ANY lets a value of any type through, so that the type can be checked by itself below.
  ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, statistics::kKeyPath, statistics::kBytesMergedValue, RRF_RT_ANY,
                         &type, &raw, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_QWORD));
  EXPECT_EQ(raw, 5'000'000'300ull);
}

TEST_F(StatisticsKey, ASumStaysAtTheLargestValue) {
  const uint64_t max = std::numeric_limits<uint64_t>::max();
  // Plain 64-bit addition would wrap here: max - 1 + 5 comes out as 3. The sum stops at max
  // instead, while the count of messages still goes on to 2.
  ASSERT_TRUE(statistics::AddCompressed(max - 1, 0));
  ASSERT_TRUE(statistics::AddCompressed(5, 0));
  EXPECT_EQ(statistics::Read().bytesMerged, max);
  EXPECT_EQ(statistics::Read().compressed, 2u);
}

TEST_F(StatisticsKey, CountersOfAnotherTypeReadAsZeroAndAreReplaced) {
  test::SetString(HKEY_CURRENT_USER, statistics::kKeyPath, statistics::kCompressedValue, "12");
  test::SetDword(HKEY_CURRENT_USER, statistics::kKeyPath, statistics::kBytesSentValue, 7);
  EXPECT_EQ(statistics::Read(), Statistics{});
  // Adding starts from 0 where the type is wrong: the bytes sent become 4, not 7 + 4 = 11, and the
  // count becomes 1, not 13.
  ASSERT_TRUE(statistics::AddCompressed(10, 4));
  EXPECT_EQ(statistics::Read(), (Statistics{1, 0, 10, 4}));
}

TEST_F(StatisticsKey, ResetDeletesTheCounters) {
  ASSERT_TRUE(statistics::AddLeftAsItCame());
  EXPECT_TRUE(statistics::Reset());
  EXPECT_FALSE(test::KeyExists(HKEY_CURRENT_USER, statistics::kKeyPath));
  EXPECT_EQ(statistics::Read(), Statistics{});
  // A second reset finds no key and still succeeds.
  EXPECT_TRUE(statistics::Reset());
}

TEST_F(StatisticsKey, AFailedUpdateReportsTracesAndRaisesNothing) {
  test::VolatileKeyGuard guard(HKEY_CURRENT_USER, "Software\\Tolvane\\Pravel\\2.0");
  test::DebugOutput trace;
  EXPECT_FALSE(statistics::AddCompressed(1, 1));
  EXPECT_FALSE(statistics::AddLeftAsItCame());
  EXPECT_EQ(statistics::Read(), Statistics{});
  // A non-volatile key below a volatile one cannot be made.
  const std::string line = std::string("Pravel: writing the statistics failed (HRESULT 0x800703FD): Cannot open the key '") +
                           statistics::kKeyPath + "'\n";
  // One line for each of the two failed updates. The read in between adds none, since a missing
  // key is simply zero.
  EXPECT_EQ(trace.Lines(), (std::vector<std::string>{line, line}));
}

}  // namespace
}  // namespace pravel
