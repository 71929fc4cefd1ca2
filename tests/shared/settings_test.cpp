#include "settings.h"

#include <gtest/gtest.h>

#include "registry_util.h"

namespace pravel {
namespace {

using test::GetString;
using test::KeyExists;
using test::SetDword;
using test::SetString;

class SettingsKey : public testing::Test {
 protected:
  void SetUp() override { test::DeleteTree(HKEY_LOCAL_MACHINE, settings::kKeyPath); }
  void TearDown() override { test::DeleteTree(HKEY_LOCAL_MACHINE, settings::kKeyPath); }
};

TEST_F(SettingsKey, BothPathFormsNameTheSameKey) {
  SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, "", "TGZ");
  SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, "note", "yes");
  for (const char* path : {settings::kKeyPath, settings::kKeyPathWithBackslash}) {
    RegistryAccessor key = settings::Open(KEY_READ, path);
    EXPECT_EQ(key.ReadString(settings::kArchiveTypeValue), "TGZ") << path;
    EXPECT_EQ(key.ReadString(settings::kNoteValue), "yes") << path;
  }
}

TEST_F(SettingsKey, MissingKeyIsCreatedByAReaderAndReadsEmpty) {
  ASSERT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, settings::kKeyPath));
  RegistryAccessor key = settings::Open(KEY_READ, settings::kKeyPathWithBackslash);
  EXPECT_EQ(key.ReadString(""), "");
  EXPECT_EQ(key.ReadString("note"), "");
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, settings::kKeyPath));
}

TEST_F(SettingsKey, StringTypesReadAsTheirTextUpToTheFirstZero) {
  SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, "", "%TEMP%\\x", REG_EXPAND_SZ);
  const char twoStrings[] = "yes\0no";
  test::SetRaw(HKEY_LOCAL_MACHINE, settings::kKeyPath, "note", REG_SZ, twoStrings, sizeof twoStrings);
  RegistryAccessor key = settings::Open(KEY_READ);
  EXPECT_EQ(key.ReadString(""), "%TEMP%\\x");
  EXPECT_EQ(key.ReadString("note"), "yes");
}

TEST_F(SettingsKey, OtherTypesCannotBeRead) {
  SetDword(HKEY_LOCAL_MACHINE, settings::kKeyPath, "", 1);
  SetDword(HKEY_LOCAL_MACHINE, settings::kKeyPath, "note", 1);
  RegistryAccessor key = settings::Open(KEY_READ);
  try {
    key.ReadString("");
    FAIL() << "a number read as a string";
  } catch (const RegistryError& e) {
    EXPECT_STREQ(e.what(), "Invalid data type for ''");
  }
  try {
    key.ReadString("note");
    FAIL() << "a number read as a string";
  } catch (const RegistryError& e) {
    EXPECT_STREQ(e.what(), "Invalid data type for 'note'");
  }
}

TEST_F(SettingsKey, WritesAreStringsReplacingAnyType) {
  SetDword(HKEY_LOCAL_MACHINE, settings::kKeyPath, "note", 7);
  {
    RegistryAccessor key = settings::Open(KEY_WRITE);
    key.WriteString("", "Don't compress");
    key.WriteString("note", "no");
  }
  EXPECT_EQ(GetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, ""), "Don't compress");
  EXPECT_EQ(GetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, "note"), "no");
  RegistryAccessor key = settings::Open(KEY_READ);
  EXPECT_EQ(key.ReadString("note"), "no");
}

TEST_F(SettingsKey, KeyThatCannotBeOpenedReadsEmptyAndRefusesWrites) {
  test::VolatileKeyGuard parent(HKEY_LOCAL_MACHINE, test::kSettingsParentPath);
  RegistryAccessor reader = settings::Open(KEY_READ);
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_EQ(reader.ReadString(""), "");

  RegistryAccessor writer = settings::Open(KEY_WRITE);
  try {
    writer.WriteString("note", "yes");
    FAIL() << "a write with no key open succeeded";
  } catch (const RegistryError& e) {
    EXPECT_STREQ(e.what(), "Failed to set data for 'note'");
  }
  try {
    writer.WriteString("", "ZIP");
    FAIL() << "a write with no key open succeeded";
  } catch (const RegistryError& e) {
    EXPECT_STREQ(e.what(), "Failed to set data for ''");
  }
}

}  // namespace
}  // namespace pravel
