/*
 * Checks the settings store against registry keys. One fixture works on the single key below
 * HKEY_LOCAL_MACHINE through RegistryAccessor: which stored types read as text, how a failed open
 * or write shows, and what a write replaces. The other puts one value into up to four layers and
 * checks which of them settings::Read picks, and that settings::WriteUser stays in the user's key.
 * Each test stores its own values first, then reads them back, with the keys deleted around it so
 * that no test sees another's values.
 */
#include "shared/settings.h"

#include <gtest/gtest.h>

#include "tests/support/registry_util.h"
#include "tests/support/settings_layers.h"

namespace pravel {
namespace {

using test::GetString;
using test::KeyExists;
using test::SetDword;
using test::SetString;

// The key is deleted before each test as well as after it, because registry values outlive the
// process: a run stopped halfway would otherwise hand its values to the next one.
class SettingsKey : public testing::Test {
 protected:
  void SetUp() override { test::DeleteTree(HKEY_LOCAL_MACHINE, settings::kKeyPath); }
  void TearDown() override { test::DeleteTree(HKEY_LOCAL_MACHINE, settings::kKeyPath); }
};

TEST_F(SettingsKey, BothPathFormsNameTheSameKey) {
  SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, "", "TGZ");
  SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, "note", "yes");
  // Both forms are spelled as std::string since the braces need one element type. The temporaries
  // in the braces live until the loop ends, so the reference stays valid.
  for (const std::string& path : {std::string(settings::kKeyPath), std::string(settings::kKeyPath) + "\\"}) {
    RegistryAccessor key(HKEY_LOCAL_MACHINE, KEY_READ);
    ASSERT_TRUE(key.OpenKey(path, false));
    EXPECT_EQ(key.ReadString(settings::kArchiveTypeValue), "TGZ") << path;
    EXPECT_EQ(key.ReadString(settings::kNoteValue), "yes") << path;
  }
}

TEST_F(SettingsKey, MissingKeyIsCreatedByAReaderAndReadsEmpty) {
  ASSERT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, settings::kKeyPath));
  // Opening for reading makes the missing key, and a value that is not there reads as empty
  // instead of throwing. settings::Read differs: it must leave no key behind.
  RegistryAccessor key = settings::Open(KEY_READ);
  EXPECT_EQ(key.ReadString(""), "");
  EXPECT_EQ(key.ReadString("note"), "");
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, settings::kKeyPath));
}

TEST_F(SettingsKey, StringTypesReadAsTheirTextUpToTheFirstZero) {
  SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, "", "%TEMP%\\x", REG_EXPAND_SZ);
  const char twoStrings[] = "yes\0no";
  // All 7 bytes are stored: "yes", a zero, "no" and the literal's own zero. Reading has to stop at
  // the first zero and give "yes", not take the stored size as the text's length.
  test::SetRaw(HKEY_LOCAL_MACHINE, settings::kKeyPath, "note", REG_SZ, twoStrings, sizeof twoStrings);
  // Three bytes without a closing zero, which the registry accepts for REG_SZ. The reader must
  // bound the text by the stored size, as no terminator ends it. The next value goes further and
  // has no bytes at all.
  test::SetRaw(HKEY_LOCAL_MACHINE, settings::kKeyPath, "unterminated", REG_SZ, "TGZ", 3);
  test::SetRaw(HKEY_LOCAL_MACHINE, settings::kKeyPath, "empty", REG_SZ, "", 0);
  RegistryAccessor key = settings::Open(KEY_READ);
  // REG_EXPAND_SZ counts as a string, but its variables are not expanded.
  EXPECT_EQ(key.ReadString(""), "%TEMP%\\x");
  EXPECT_EQ(key.ReadString("note"), "yes");
  EXPECT_EQ(key.ReadString("unterminated"), "TGZ");
  EXPECT_EQ(key.ReadString("empty"), "");
}

TEST_F(SettingsKey, OtherTypesCannotBeRead) {
  const DWORD number = 1;
  // The literal's own zero follows the one written after TAR, which gives the double zero that
  // ends a REG_MULTI_SZ: 9 bytes in all.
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
    // The empty name is the key's default value. It is tried next to a named one because the error
    // message quotes the name, and has to do so for an empty name as well.
    for (const char* name : {"", "note"}) {
      test::SetRaw(HKEY_LOCAL_MACHINE, settings::kKeyPath, name, c.type, c.data, c.size);
      RegistryAccessor key = settings::Open(KEY_READ);
      try {
        key.ReadString(name);
        ADD_FAILURE() << "type " << c.type << " read as a string";
      } catch (const RegistryError& e) {
        // The std::string on the right makes this a comparison of texts. Between two char pointers
        // EXPECT_EQ would compare addresses, hence EXPECT_STREQ where a plain literal is expected.
        EXPECT_EQ(e.what(), "Invalid data type for '" + std::string(name) + "'") << c.type;
      }
    }
  }
}

TEST_F(SettingsKey, WritesAreStringsReplacingAnyType) {
  // A number is there first, so the write has to change the value's type along with its data.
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
  // Windows makes no lasting key below a volatile one, so with a volatile parent Open can neither
  // find nor create the key. It does not throw for that: the accessor comes back closed, reads as
  // empty, and raises an error only when written to.
  test::VolatileKeyGuard parent(HKEY_LOCAL_MACHINE, test::kSettingsParentPath);
  RegistryAccessor reader = settings::Open(KEY_READ);
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_EQ(reader.ReadString(""), "");

  RegistryAccessor writer = settings::Open(KEY_WRITE);
  try {
    writer.WriteString("note", "yes");
    // FAIL leaves the test at once, while ADD_FAILURE, used inside the loops, records the failure
    // and lets the remaining cases run.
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

using settings::Layer;
using test::kNumber;
using test::Layers;
using test::Text;

// These tests write below both HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER, to the settings and the
// policy keys, so deleting one tree would not be enough.
class SettingsLayers : public testing::Test {
 protected:
  void SetUp() override { test::DeleteSettings(); }
  void TearDown() override { test::DeleteSettings(); }
};

// A layer is passed over when its value has the wrong registry type or does not fit the value's
// kind. The text that decides is returned as stored: "zip" keeps its case, and 99999999999 is not
// cut down to the cap.
TEST_F(SettingsLayers, TheFirstLayerHoldingTheValueAsItsKindDecides) {
  struct Case {
    const char* what;
    const settings::Value* value;
    Layers layers;
    // No value means that no layer decided. An empty string is something else: a stored empty text
    // that did decide, as for the never list.
    std::optional<std::string> text;
    Layer layer;
  };
  // Cases without field names list the layers from strongest to weakest: machine policy, user
  // policy, user, machine. So {kNumber, kNumber, Text("TGZ"), Text("TAR")} has numbers in both
  // policies, and the user's TGZ wins over the machine's TAR.
  const Case cases[] = {
      {"in no layer", &settings::kNote, {}, std::nullopt, Layer::BuiltIn},
      {"the machine's only", &settings::kNote, {.machine = Text("yes")}, "yes", Layer::Machine},
      {"the user's only", &settings::kNote, {.user = Text("no")}, "no", Layer::User},
      {"the user's policy only", &settings::kNote, {.userPolicy = Text("yes")}, "yes", Layer::UserPolicy},
      {"the machine's policy only", &settings::kNote, {.machinePolicy = Text("no")}, "no", Layer::MachinePolicy},
      {"the machine's policy over every other", &settings::kArchiveType,
       {Text("TAR"), Text("TGZ"), Text("ZIP"), Text("Don't compress")}, "TAR", Layer::MachinePolicy},
      {"the user's policy over the user's and the machine's", &settings::kArchiveType,
       {.userPolicy = Text("TGZ"), .user = Text("ZIP"), .machine = Text("TAR")}, "TGZ", Layer::UserPolicy},
      {"the user's over the machine's", &settings::kArchiveType, {.user = Text("zip"), .machine = Text("TAR")},
       "zip", Layer::User},
      {"numbers pass to the next layer", &settings::kArchiveType,
       {kNumber, kNumber, Text("TGZ"), Text("TAR")}, "TGZ", Layer::User},
      {"a number in the user's passes to the machine's", &settings::kNote,
       {.user = kNumber, .machine = Text("yes")}, "yes", Layer::Machine},
      {"numbers everywhere are no value", &settings::kMinSize, {kNumber, kNumber, kNumber, kNumber},
       std::nullopt, Layer::BuiltIn},
      {"a saving beyond 90 or in words passes to the next", &settings::kMinSaving,
       {.machinePolicy = Text("95"), .user = Text("ten"), .machine = Text("30")}, "30", Layer::Machine},
      {"an empty saving passes to the next", &settings::kMinSaving, {.user = Text(""), .machine = Text("5")}, "5",
       Layer::Machine},
      {"kilobytes that are no number pass to the next", &settings::kMinSize,
       {.userPolicy = Text("-3"), .user = Text("12")}, "12", Layer::User},
      {"kilobytes beyond the cap are kilobytes", &settings::kMinSize,
       {.machinePolicy = Text("99999999999"), .user = Text("12")}, "99999999999", Layer::MachinePolicy},
      {"an empty never list is a list", &settings::kNever, {.userPolicy = Text(""), .user = Text("jpg")}, "",
       Layer::UserPolicy},
      {"an empty archive type is a text", &settings::kArchiveType, {.user = Text(""), .machine = Text("TGZ")}, "",
       Layer::User},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture cleans up only around the whole table. StoreLayers leaves layers it is not given
    // as they are, so an earlier case's value could decide this one.
    test::DeleteSettings();
    test::StoreLayers(c.value->name, c.layers);
    const settings::InForce read = settings::Read(*c.value);
    EXPECT_EQ(read.text, c.text);
    EXPECT_EQ(read.layer, c.layer);
    EXPECT_EQ(read.SetByPolicy(), c.layer == Layer::MachinePolicy || c.layer == Layer::UserPolicy);
  }
}

TEST_F(SettingsLayers, EachReadIsOfTheLayersAsTheyStandThen) {
  test::StoreLayers(settings::kNoteValue, {.user = Text("yes"), .machine = Text("no")});
  EXPECT_EQ(settings::Read(settings::kNote).text, "yes");
  test::StoreLayers(settings::kNoteValue, {.userPolicy = Text("no")});
  // The layer is checked here because the text would prove little: the policy and the machine's
  // key both hold "no". Once the user's two keys are deleted, the machine's "no" is what remains.
  EXPECT_EQ(settings::Read(settings::kNote).layer, Layer::UserPolicy);
  test::DeleteTree(HKEY_CURRENT_USER, settings::kPolicyKeyPath);
  test::DeleteTree(HKEY_CURRENT_USER, settings::kKeyPath);
  EXPECT_EQ(settings::Read(settings::kNote).text, "no");
}

TEST_F(SettingsLayers, ReadingMakesNoKey) {
  for (const settings::Value* value : settings::kValues) settings::Read(*value);
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    EXPECT_FALSE(KeyExists(root, settings::kKeyPath));
    EXPECT_FALSE(KeyExists(root, settings::kPolicyKeyPath));
  }
}

TEST_F(SettingsLayers, TheUsersChoiceIsAStringInTheUsersKeyAlone) {
  SetDword(HKEY_CURRENT_USER, settings::kKeyPath, "note", 7);
  settings::WriteUser(settings::kNote, "no");
  settings::WriteUser(settings::kArchiveType, "Don't compress");
  EXPECT_EQ(GetString(HKEY_CURRENT_USER, settings::kKeyPath, "note"), "no");
  EXPECT_EQ(GetString(HKEY_CURRENT_USER, settings::kKeyPath, ""), "Don't compress");
  // Read passes over numbers, so the user's layer can decide only if the 7 stored above has become
  // a string.
  EXPECT_EQ(settings::Read(settings::kNote).layer, Layer::User);
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) EXPECT_FALSE(KeyExists(root, settings::kPolicyKeyPath));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, settings::kKeyPath));
}

TEST_F(SettingsLayers, AUsersKeyThatCannotBeWrittenRefusesTheWrite) {
  test::VolatileKeyGuard parent(HKEY_CURRENT_USER, test::kSettingsParentPath);
  // The archive type is the key's default value, so its message has nothing between the quotes,
  // while the other one names 'note'.
  for (const settings::Value* value : {&settings::kArchiveType, &settings::kNote}) {
    try {
      settings::WriteUser(*value, "yes");
      ADD_FAILURE() << "a refused write succeeded";
    } catch (const RegistryError& e) {
      EXPECT_EQ(e.what(), "Failed to set data for '" + std::string(value->name) + "'");
    }
  }
}

}  // namespace
}  // namespace pravel
