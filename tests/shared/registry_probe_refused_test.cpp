#include "shared/registry_probe.h"

#include <gtest/gtest.h>

#include "tests/support/registry_util.h"

namespace pravel {
namespace {

constexpr char kProbeParent[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved\\TLVN";

TEST(IsRegistryWritable, WithoutRightsAnswersFalseForTheWholeProcess) {
  {
    // As for a user without administrative rights: the probe key cannot be created.
    test::VolatileKeyGuard blocked(HKEY_LOCAL_MACHINE, kProbeParent);
    EXPECT_FALSE(IsRegistryWritable());
  }
  // The rights are back, but the answer is final until the process ends.
  EXPECT_FALSE(IsRegistryWritable());
  EXPECT_FALSE(test::KeyExists(HKEY_LOCAL_MACHINE, kProbeKeyPath));
}

}  // namespace
}  // namespace pravel
