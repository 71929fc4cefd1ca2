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
  for (const std::string& path : {std::string(settings::kKeyPath), std::string(settings::kKeyPath) + "\\"}) {
    RegistryAccessor key(HKEY_LOCAL_MACHINE, KEY_READ);
    ASSERT_TRUE(key.OpenKey(path, false));
    EXPECT_EQ(key.ReadString(settings::kArchiveTypeValue), "TGZ") << path;
    EXPECT_EQ(key.ReadString(settings::kNoteValue), "yes") << path;
  }
}

TEST_F(SettingsKey, MissingKeyIsCreatedByAReaderAndReadsEmpty) {
  ASSERT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, settings::kKeyPath));
  RegistryAccessor key = settings::Open(KEY_READ);
  EXPECT_EQ(key.ReadString(""), "");
  EXPECT_EQ(key.ReadString("note"), "");
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, settings::kKeyPath));
}

TEST_F(SettingsKey, StringTypesReadAsTheirTextUpToTheFirstZero) {
  SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, "", "%TEMP%\\x", REG_EXPAND_SZ);
  const char twoStrings[] = "yes\0no";
  test::SetRaw(HKEY_LOCAL_MACHINE, settings::kKeyPath, "note", REG_SZ, twoStrings, sizeof twoStrings);
  test::SetRaw(HKEY_LOCAL_MACHINE, settings::kKeyPath, "unterminated", REG_SZ, "TGZ", 3);
  test::SetRaw(HKEY_LOCAL_MACHINE, settings::kKeyPath, "empty", REG_SZ, "", 0);
  RegistryAccessor key = settings::Open(KEY_READ);
  EXPECT_EQ(key.ReadString(""), "%TEMP%\\x");
  EXPECT_EQ(key.ReadString("note"), "yes");
  EXPECT_EQ(key.ReadString("unterminated"), "TGZ");
  EXPECT_EQ(key.ReadString("empty"), "");
}

TEST_F(SettingsKey, OtherTypesCannotBeRead) {
  const DWORD number = 1;
  const char multi[] = "ZIP\0TAR\0";
  const struct {
    DWORD type;
    const void* data;
    DWORD size;
  } cases[] = {
      {REG_DWORD, &number, sizeof number},
      {REG_BINARY, "ZIP", 3},
      {REG_MULTI_SZ, multi, sizeof multi},
      {REG_NONE, "", 0},
  };
  for (const auto& c : cases) {
    for (const char* name : {"", "note"}) {
      test::SetRaw(HKEY_LOCAL_MACHINE, settings::kKeyPath, name, c.type, c.data, c.size);
      RegistryAccessor key = settings::Open(KEY_READ);
      try {
        key.ReadString(name);
        ADD_FAILURE() << "type " << c.type << " read as a string";
      } catch (const RegistryError& e) {
        EXPECT_EQ(e.what(), "Invalid data type for '" + std::string(name) + "'") << c.type;
      }
    }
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
