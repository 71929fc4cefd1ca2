#include <windows.h>

#include <gtest/gtest.h>

#include "shared/registry_probe.h"
#include "tests/support/at_once.h"
#include "tests/support/registry_util.h"

namespace pravel {
namespace {

// Threads that ask first, all at once, get the one probe's answer: none sees
// the answer before the probe is done, and no probe deletes another's key.
TEST(IsRegistryWritable, ThreadsThatAskAtOnceAllGetTheAnswer) {
  constexpr int kThreads = 16;
  bool answers[kThreads] = {};
  test::RunAtOnce(kThreads, [&](int i) { answers[i] = IsRegistryWritable(); });
  for (int i = 0; i < kThreads; ++i) EXPECT_TRUE(answers[i]) << "thread " << i;
  EXPECT_FALSE(test::KeyExists(HKEY_LOCAL_MACHINE, kProbeKeyPath));
}

}  // namespace
}  // namespace pravel
