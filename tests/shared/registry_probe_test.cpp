#include "shared/registry_probe.h"

#include <gtest/gtest.h>

#include "tests/support/registry_util.h"

namespace pravel {
namespace {

constexpr char kProbeParent[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved\\TLVN";

TEST(IsRegistryWritable, ProbesOnceAndCleansUp) {
  // A probe key left behind, with a sub-key, goes with the probe.
  test::DeleteTree(HKEY_LOCAL_MACHINE, kProbeParent);
  test::SetString(HKEY_LOCAL_MACHINE, std::string(kProbeKeyPath) + "\\Left", "Test", "Value");
  EXPECT_TRUE(IsRegistryWritable());
  // The probe key is gone again; its parent stays.
  EXPECT_FALSE(test::KeyExists(HKEY_LOCAL_MACHINE, kProbeKeyPath));
  EXPECT_TRUE(test::KeyExists(HKEY_LOCAL_MACHINE, kProbeParent));

  // A second call touches no key: with the probe path now uncreatable, a new
  // probe would fail, yet the answer stays.
  test::VolatileKeyGuard blocked(HKEY_LOCAL_MACHINE, kProbeParent);
  EXPECT_TRUE(IsRegistryWritable());
  EXPECT_FALSE(test::KeyExists(HKEY_LOCAL_MACHINE, kProbeKeyPath));
}

}  // namespace
}  // namespace pravel
