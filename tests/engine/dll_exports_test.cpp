// OstrelAPI.dll through its import library, as the add-in links it.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "hostapi/OstrelAPI.h"
#include "shared/file_version.h"

namespace {

TEST(EngineTypes, NoneBeforeLoadAndAfterFree) {
  EXPECT_EQ(GetCompressibleArchives(), nullptr);
  LoadPlugIns();
  const char* types = GetCompressibleArchives();
  ASSERT_NE(types, nullptr);
  EXPECT_STREQ(types, "ZIP,TAR,TGZ");
  FreePlugIns();
  EXPECT_EQ(GetCompressibleArchives(), nullptr);
}

TEST(EngineTypes, StayWhileAnyLoadIsUnfreed) {
  LoadPlugIns();
  LoadPlugIns();
  FreePlugIns();
  ASSERT_NE(GetCompressibleArchives(), nullptr);
  EXPECT_STREQ(GetCompressibleArchives(), "ZIP,TAR,TGZ");
  FreePlugIns();
  EXPECT_EQ(GetCompressibleArchives(), nullptr);
  FreePlugIns();
  LoadPlugIns();
  EXPECT_STREQ(GetCompressibleArchives(), "ZIP,TAR,TGZ");
  FreePlugIns();
  EXPECT_EQ(GetCompressibleArchives(), nullptr);
}

// The text a caller holds stays, unchanged at its place, while other threads
// ask for it and other users load and free the plug-ins.
TEST(EngineTypes, TheTextHeldStaysWhileOthersAskLoadAndFree) {
  LoadPlugIns();
  const char* held = GetCompressibleArchives();
  ASSERT_NE(held, nullptr);
  std::vector<std::thread> askers;
  std::atomic<int> moved{0};
  for (int t = 0; t < 8; ++t) {
    askers.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        LoadPlugIns();
        if (GetCompressibleArchives() != held) moved++;
        FreePlugIns();
      }
    });
  }
  for (auto& a : askers) a.join();
  EXPECT_EQ(moved, 0);
  EXPECT_STREQ(held, "ZIP,TAR,TGZ");
  EXPECT_EQ(GetCompressibleArchives(), held);
  FreePlugIns();
  EXPECT_EQ(GetCompressibleArchives(), nullptr);
}

// The names the add-in imports, undecorated, from the engine's own file.
TEST(EngineExports, AreUndecoratedNames) {
  HMODULE engine = GetModuleHandleA("OstrelAPI.dll");
  ASSERT_NE(engine, nullptr);
  for (const char* name : {"LoadPlugIns", "FreePlugIns", "GetCompressibleArchives", "CreateMergedArchive"})
    EXPECT_NE(reinterpret_cast<void*>(GetProcAddress(engine, name)), nullptr) << name;
}

TEST(EngineFile, CarriesTheProductVersion) {
  char path[MAX_PATH];
  ASSERT_NE(GetModuleFileNameA(GetModuleHandleA("OstrelAPI.dll"), path, MAX_PATH), 0u);
  EXPECT_EQ(pravel::GetFileVersionString(path), "2.0.0.1");
}

}  // namespace
