/*
 * Checks when a message is given a closing period, which its last character decides.
 */
#include "shared/text/message_with_period.h"

#include <gtest/gtest.h>

namespace pravel {
namespace {

// "/" comes directly after "." in ASCII and so gets a period, while "!", ")" and the quote come
// before it. The byte 0xE9 must count as 233, not as a negative char.
TEST(MessageWithPeriod, AppendsAPeriodOnlyAfterCharactersSortingAfterIt) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"Class not registered", "Class not registered."},
      {"Done.", "Done."},
      {"Invalid data type for 'note'", "Invalid data type for 'note'"},
      {"Stop!", "Stop!"},
      {"Version 2", "Version 2."},
      {"in (brackets)", "in (brackets)"},
      {"ends in a slash/", "ends in a slash/."},
      {"caf\xe9", "caf\xe9."},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageWithPeriod(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace pravel
