#include <windows.h>

#include <gtest/gtest.h>

#include "registry_probe.h"
#include "registry_util.h"

namespace pravel {
namespace {

struct Ask {
  HANDLE go;
  bool answer = false;
};

DWORD WINAPI AskAfterTheStart(void* p) {
  auto& ask = *static_cast<Ask*>(p);
  WaitForSingleObject(ask.go, INFINITE);
  ask.answer = IsRegistryWritable();
  return 0;
}

// Threads that ask first, all at once, get the one probe's answer: none sees
// the answer before the probe is done, and no probe deletes another's key.
TEST(IsRegistryWritable, ThreadsThatAskAtOnceAllGetTheAnswer) {
  constexpr int kThreads = 16;
  HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  Ask asks[kThreads];
  HANDLE threads[kThreads];
  for (int i = 0; i < kThreads; ++i) {
    asks[i].go = go;
    threads[i] = CreateThread(nullptr, 0, &AskAfterTheStart, &asks[i], 0, nullptr);
  }
  SetEvent(go);
  WaitForMultipleObjects(kThreads, threads, TRUE, INFINITE);
  for (int i = 0; i < kThreads; ++i) {
    CloseHandle(threads[i]);
    EXPECT_TRUE(asks[i].answer) << "thread " << i;
  }
  CloseHandle(go);
  EXPECT_FALSE(test::KeyExists(HKEY_LOCAL_MACHINE, kProbeKeyPath));
}

}  // namespace
}  // namespace pravel
