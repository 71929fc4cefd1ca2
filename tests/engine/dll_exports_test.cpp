// OstrelAPI.dll through its import library, as the add-in links it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "OstrelAPI.h"
#include "file_version.h"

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
