// The typed registry: each read finds only a value of its own kind, writes
// replace whatever kind was there, and deletes count what is not there as
// gone.
#include "shared/win/registry_key.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "tests/support/registry_util.h"

namespace pravel {
namespace {

constexpr char kPath[] = "Software\\Tolvane\\Pravel\\Registry Key Test";

// The tests share one key, so each starts and ends without it. The deletion in SetUp clears what
// an aborted run left behind, which would otherwise upset the test that expects the key to be
// missing.
class RegistryKey : public testing::Test {
 protected:
  void SetUp() override { test::DeleteTree(HKEY_CURRENT_USER, kPath); }
  void TearDown() override { test::DeleteTree(HKEY_CURRENT_USER, kPath); }
};

// Each row stores raw bytes under one registry type, and at most one of the three readers may give
// a result. The type decides, not the size: the REG_BINARY row holds the same four bytes as the
// REG_DWORD row, yet reads as nothing.
TEST_F(RegistryKey, EachReadFindsOnlyItsOwnKind) {
  const DWORD dword = 42;
  // Wider than 32 bits on purpose: cut to a DWORD it would read as 2, so a reader that loses the
  // upper half fails.
  const uint64_t qword = 0x1'0000'0002ull;
  const struct {
    const char* what;
    DWORD type;
    // The bytes as stored, closing zeros included. The strings are built with explicit lengths, as
    // a plain literal would end at its first zero.
    std::string data;
    std::optional<std::string> text;
    std::optional<DWORD> number;
    std::optional<uint64_t> wide;
  } cases[] = {
      {"REG_SZ", REG_SZ, std::string("TGZ\0", 4), "TGZ", std::nullopt, std::nullopt},
      {"REG_SZ up to its first zero", REG_SZ, std::string("a\0b\0", 4), "a", std::nullopt, std::nullopt},
      {"REG_EXPAND_SZ unexpanded", REG_EXPAND_SZ, std::string("%TEMP%\0", 7), "%TEMP%", std::nullopt, std::nullopt},
      {"REG_DWORD", REG_DWORD, std::string(reinterpret_cast<const char*>(&dword), 4), std::nullopt, 42u,
       std::nullopt},
      {"REG_QWORD", REG_QWORD, std::string(reinterpret_cast<const char*>(&qword), 8), std::nullopt, std::nullopt,
       qword},
      {"REG_BINARY of a DWORD's size", REG_BINARY, std::string(reinterpret_cast<const char*>(&dword), 4),
       std::nullopt, std::nullopt, std::nullopt},
      {"REG_MULTI_SZ", REG_MULTI_SZ, std::string("a\0b\0\0", 5), std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::SetRaw(HKEY_CURRENT_USER, kPath, "value", c.type, c.data.data(), static_cast<DWORD>(c.data.size()));
    const std::optional<registry::Key> key = registry::Key::Open(HKEY_CURRENT_USER, kPath, KEY_READ);
    // Leaves the test when the key did not open, before the empty optional is used below.
    ASSERT_TRUE(key);
    EXPECT_EQ(key->TryReadString("value"), c.text);
    EXPECT_EQ(key->TryReadDword("value"), c.number);
    EXPECT_EQ(key->TryReadQword("value"), c.wide);
    // The type plays no part here: the value is found even in the rows that none of the readers
    // can read.
    EXPECT_TRUE(key->HasValue("value"));
    EXPECT_FALSE(key->TryReadString("missing"));
    EXPECT_FALSE(key->TryReadDword("missing"));
    EXPECT_FALSE(key->TryReadQword("missing"));
    EXPECT_FALSE(key->HasValue("missing"));
  }
}

// Each name is written again with another type, and the last write must win in both type and data.
TEST_F(RegistryKey, WritesReplaceWhateverKindWasThere) {
  registry::Key key = registry::Key::Create(HKEY_CURRENT_USER, kPath, KEY_READ | KEY_WRITE);
  // The empty name stands for the key's default value.
  key.WriteDword("", 7);
  key.WriteString("", "ZIP");
  EXPECT_EQ(test::GetString(HKEY_CURRENT_USER, kPath, ""), "ZIP");
  key.WriteQword("n", 1);
  key.WriteDword("n", 2);
  EXPECT_EQ(test::GetDword(HKEY_CURRENT_USER, kPath, "n"), 2u);
  key.WriteString("n", "3");
  // This number fills 48 bits, so it comes back whole only if more than a DWORD is stored.
  key.WriteQword("n", 0xFFFF'FFFF'FFFFull);
  EXPECT_EQ(key.TryReadQword("n"), 0xFFFF'FFFF'FFFFull);
  EXPECT_TRUE(key.DeleteValue("n"));
  EXPECT_FALSE(key.HasValue("n"));
  // The value is already gone, and that still counts as success, so a caller need not look first.
  EXPECT_TRUE(key.DeleteValue("n"));
}

TEST_F(RegistryKey, OpeningAMissingKeyGivesNothingAndCreatingMakesItsParents) {
  EXPECT_FALSE(registry::Key::Open(HKEY_CURRENT_USER, kPath, KEY_READ));
  // The failed attempt to open must not have made the key.
  EXPECT_FALSE(test::KeyExists(HKEY_CURRENT_USER, kPath));
  // The returned key object is dropped at once, but the registry keys stay. The path's missing
  // levels, the test key and "a", are made along with "b".
  registry::Key::Create(HKEY_CURRENT_USER, std::string(kPath) + "\\a\\b", KEY_READ);
  EXPECT_TRUE(test::KeyExists(HKEY_CURRENT_USER, std::string(kPath) + "\\a\\b"));
  // A key with a subkey is not deleted by itself; with its tree it is.
  EXPECT_FALSE(registry::DeleteKey(HKEY_CURRENT_USER, std::string(kPath) + "\\a"));
  EXPECT_TRUE(registry::DeleteKey(HKEY_CURRENT_USER, std::string(kPath) + "\\a\\b"));
  // "a" is still there below the test key, so this needs the deletion of the whole tree.
  EXPECT_TRUE(registry::DeleteTree(HKEY_CURRENT_USER, kPath));
  EXPECT_FALSE(test::KeyExists(HKEY_CURRENT_USER, kPath));
  // Both ways of deleting report success for a key that no longer exists.
  EXPECT_TRUE(registry::DeleteTree(HKEY_CURRENT_USER, kPath));
  EXPECT_TRUE(registry::DeleteKey(HKEY_CURRENT_USER, kPath));
}

TEST_F(RegistryKey, AKeyThatCannotBeCreatedRaisesTheSystemsError) {
  // Windows refuses a lasting key below a volatile one whatever rights the user has, so the
  // creation fails for administrators too. The guard has to live until the attempt is over.
  test::VolatileKeyGuard guard(HKEY_CURRENT_USER, kPath);
  try {
    registry::Key::Create(HKEY_CURRENT_USER, std::string(kPath) + "\\child", KEY_WRITE);
    // Reached only when no exception came, which would otherwise let the test pass unnoticed.
    FAIL() << "created";
  } catch (const registry::RegistryError& e) {
    // The exception carries the Win32 error as an HRESULT, so the expected code is converted
    // before the comparison.
    EXPECT_EQ(e.hr(), HRESULT_FROM_WIN32(ERROR_CHILD_MUST_BE_VOLATILE));
  }
}

}  // namespace
}  // namespace pravel
