// OstrelAPI.dll through its import library, as the add-in links it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "OstrelAPI.h"
#include "temp_dir.h"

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

}  // namespace

namespace {

TEST(EngineMerge, WritesAZipAndRefusesAnEmptyList) {
  pravel::test::TempDir dir;
  const std::string file = dir.Write("letter.txt", "Dear reader,\r\nhere it is.\r\n");
  const std::string archive = dir.path() + "attachment.ZIP";
  LoadPlugIns();
  EXPECT_NE(CreateMergedArchive(archive.c_str(), 0, file.c_str(), "Shell"), 0);
  EXPECT_TRUE(pravel::test::FileExists(archive));
  EXPECT_EQ(pravel::test::ReadFile(archive).substr(0, 4), std::string("PK\3\4"));
  const std::string empty = dir.path() + "empty.zip";
  EXPECT_EQ(CreateMergedArchive(empty.c_str(), 0, "", "Shell"), 0);
  EXPECT_FALSE(pravel::test::FileExists(empty));
  FreePlugIns();
}

}  // namespace
