// What regsvr32 leaves in the registry, entry by entry, and what it takes away.
#include <gtest/gtest.h>

#include <fstream>

#include "PvOutlook_TLB.h"
#include "shared/path.h"
#include "shared/settings.h"
#include "tests/server/add_in_library.h"
#include "tests/support/child_process.h"
#include "tests/support/debug_output.h"
#include "tests/support/registry_util.h"
#include "tests/support/temp_dir.h"

namespace pravel::test {
namespace {

// Checks what registration writes and removes, both through regsvr32 in a child process and by
// calling the DLL's exports in this one. The fixture unregisters and deletes the machine's
// settings key before and after each test, and removes the folder of a copied DLL.
// ExpectClassEntries and ExpectNothingOfOurs describe the registry after registering and after
// removal. The ids are spelled out as text, so an id changed in the add-in shows up as a failure
// instead of changing the expectation with it.
constexpr char kPravelClsid[] = "{F19B9944-D28A-4AF8-80A1-D8772615CD63}";
constexpr char kPageClsid[] = "{2B6259B9-D6FC-461F-9FEA-71496262EAED}";
constexpr char kRulesPageClsid[] = "{34984026-9E03-49E3-B67E-A0CE74390CF8}";
// Both page controls, registered alike.
const std::pair<const char*, const char*> kPageClasses[] = {{kPageClsid, "PvOutlook.ToolsOptionsPage"},
                                                            {kRulesPageClsid, "PvOutlook.RulesPage"}};
constexpr char kLibId[] = "{0D189576-FB1C-4E12-A0F0-471E6BA3BFC4}";
constexpr char kAddinsKey[] = "Software\\Microsoft\\Office\\Outlook\\Addins";
constexpr char kAddinKey[] = "Software\\Microsoft\\Office\\Outlook\\Addins\\PvOutlook.Pravel";

// The marker keeps an absent value apart from one that exists and is empty, which is what the
// pages' descriptions and their Control and Verb keys are expected to be.
std::string ClassesValue(const std::string& key, const std::string& name = "") {
  return GetString(HKEY_CLASSES_ROOT, key, name).value_or("<missing>");
}

// The /s switch keeps regsvr32 from showing message boxes that would wait for a user, so the exit
// code is the only outcome: 0 for success.
unsigned long Regsvr32(const std::string& arguments) { return RunChild("regsvr32.exe /s " + arguments).exitCode; }

class Registration : public testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override {
    Clean();
    // The whole folder goes, not just the DLL, so a path given to Copy must lie in a folder that
    // holds nothing else.
    if (!copied_.empty()) RemoveTree(ExtractFilePath(copied_));
  }

  // No registration of an earlier run or test, whichever file it named.
  static void Clean() {
    AddInLibrary().Unregister();
    // Deleted directly as well, so that a start without settings does not depend on the
    // unregistration being tested.
    DeleteTree(HKEY_LOCAL_MACHINE, settings::kKeyPath);
  }

  std::string Copy(const std::string& path) {
    CopyAddIn(path);
    copied_ = path;
    return path;
  }

  std::string copied_;
};

// The class id and the ProgID must name each other, so that a lookup works from either end, and
// both carry the same description.
void ExpectClassEntries(const std::string& clsid, const std::string& progId, const std::string& description,
                        const std::string& inproc) {
  const std::string key = "CLSID\\" + clsid;
  EXPECT_EQ(ClassesValue(key), description);
  EXPECT_EQ(ClassesValue(key + "\\InprocServer32"), inproc);
  // Apartment keeps an object's calls on the single-threaded apartment it lives in, which objects
  // that own windows need.
  EXPECT_EQ(ClassesValue(key + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(ClassesValue(progId), description);
  EXPECT_EQ(ClassesValue(progId + "\\Clsid"), clsid);
  EXPECT_EQ(ClassesValue(key + "\\ProgID"), progId);
  EXPECT_EQ(ClassesValue(key + "\\Version"), "1.0");
  EXPECT_EQ(ClassesValue(key + "\\TypeLib"), kLibId);
}

void ExpectNothingOfOurs() {
  for (const std::string key : {std::string("CLSID\\") + kPravelClsid, std::string("PvOutlook.Pravel")})
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, key)) << key;
  for (const auto& [clsid, progId] : kPageClasses) {
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, std::string("CLSID\\") + clsid)) << clsid;
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, progId)) << progId;
  }
  // Only the add-in's own subkey is looked at here; the list above it belongs to Outlook and must
  // survive.
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kAddinKey));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, settings::kKeyPath));
}

TEST_F(Registration, WritesEveryEntryAndTakesThemAwayAgain) {
  // A path without blanks, one with blanks, and the latter handed over in its short form. The
  // third case shows that the long path is worked out by the DLL, not copied from the name it was
  // loaded by.
  const struct {
    const char* path;
    bool passShortPath;
  } cases[] = {
      {"C:\\PravelRegistration\\OstrelAddIn.dll", false},
      {"C:\\Program Files\\Pravel Registration\\OstrelAddIn.dll", false},
      {"C:\\Program Files\\Pravel Registration\\OstrelAddIn.dll", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.passShortPath ? " (given by its short name)" : ""));
    const std::string path = Copy(c.path);
    char buffer[MAX_PATH];
    // The short name can be asked only of a file that exists, so the copy has to come first.
    ASSERT_NE(GetShortPathNameA(path.c_str(), buffer, MAX_PATH), 0u);
    const std::string shortPath = buffer;
    const bool blank = path.find(' ') != std::string::npos;
    // On a volume without short names the call succeeds but returns the long path. The cases with
    // blanks would then have nothing to tell apart, so the test stops here.
    if (blank) ASSERT_EQ(shortPath.find(' '), std::string::npos) << shortPath;

    ASSERT_EQ(Regsvr32(Quote(c.passShortPath ? shortPath : path)), 0u);

    // COM finds the in-process server by a path without blanks; the toolbox
    // bitmap is named by the long path.
    const std::string inproc = blank ? shortPath : path;
    // In the first case the class entries hold the path as given; in the other two they hold the
    // short form, while the bitmap and the type library have the long path in all three.
    ExpectClassEntries(kPravelClsid, "PvOutlook.Pravel", "Pravel Object", inproc);
    for (const auto& [clsid, progId] : kPageClasses) {
      SCOPED_TRACE(progId);
      ExpectClassEntries(clsid, progId, "", inproc);
      const std::string page = std::string("CLSID\\") + clsid;
      EXPECT_EQ(ClassesValue(page + "\\MiscStatus"), "0");
      EXPECT_EQ(ClassesValue(page + "\\MiscStatus\\1"), "205201");
      EXPECT_EQ(ClassesValue(page + "\\ToolboxBitmap32"), path + ",2");
      EXPECT_EQ(ClassesValue(page + "\\Control"), "");
      EXPECT_EQ(ClassesValue(page + "\\Verb"), "");
      EXPECT_EQ(ClassesValue(page + "\\Verb\\0"), "Properties,0,2");
    }
    // Only the pages are controls. This key on the add-in's class would offer it as one.
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, std::string("CLSID\\") + kPravelClsid + "\\Control"));

    const std::string typeLib = std::string("TypeLib\\") + kLibId + "\\1.0";
    // Type libraries are registered per platform, and a DLL loads only into a process of its own
    // bitness, so the pointer size of this program picks the subkey.
    EXPECT_EQ(ClassesValue(typeLib + (sizeof(void*) == 4 ? "\\0\\win32" : "\\0\\win64")), path);
    EXPECT_EQ(ClassesValue(typeLib + "\\HELPDIR"), ExtractFilePath(path));

    EXPECT_EQ(GetString(HKEY_LOCAL_MACHINE, kAddinKey, "FriendlyName"), "Pravel Outlook Add-In");
    EXPECT_EQ(GetDword(HKEY_LOCAL_MACHINE, kAddinKey, "LoadBehavior"), 3u);
    EXPECT_EQ(GetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, ""), "ZIP");
    EXPECT_EQ(GetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, "note"), "yes");

    // The long path is used even after registering by the short one: removal must not depend on
    // how the file was named.
    ASSERT_EQ(Regsvr32("/u " + Quote(path)), 0u);
    ExpectNothingOfOurs();
    // The parents stay: the maker's key and Outlook's list of add-ins.
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kSettingsParentPath));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kAddinsKey));
  }
}

TEST_F(Registration, RegisteringAgainResetsTheSettings) {
  AddInLibrary dll;
  ASSERT_EQ(dll.Register(), S_OK);
  SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, "", "TGZ");
  SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, "note", "no");
  // The values changed in between show that a second registration overwrites and does not merely
  // fill in what is missing.
  ASSERT_EQ(dll.Register(), S_OK);
  EXPECT_EQ(GetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, ""), "ZIP");
  EXPECT_EQ(GetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, "note"), "yes");
}

TEST_F(Registration, WritesAndRemovesOnlyTheMachinesDefaultKey) {
  // A user's own choice and a policy are no registration's business.
  SetString(HKEY_CURRENT_USER, settings::kKeyPath, "", "TGZ");
  SetString(HKEY_CURRENT_USER, settings::kKeyPath, "note", "no");
  SetString(HKEY_LOCAL_MACHINE, settings::kPolicyKeyPath, "", "TAR");
  AddInLibrary dll;
  // Each place holds its own value, TGZ for the user and TAR for the policy, so a ZIP found in
  // either would show that registration had written there.
  ASSERT_EQ(dll.Register(), S_OK);
  EXPECT_EQ(GetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, ""), "ZIP");
  EXPECT_EQ(GetString(HKEY_CURRENT_USER, settings::kKeyPath, ""), "TGZ");
  EXPECT_EQ(GetString(HKEY_CURRENT_USER, settings::kKeyPath, "note"), "no");
  ASSERT_EQ(dll.Unregister(), S_OK);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, settings::kKeyPath));
  EXPECT_EQ(GetString(HKEY_CURRENT_USER, settings::kKeyPath, ""), "TGZ");
  EXPECT_EQ(GetString(HKEY_LOCAL_MACHINE, settings::kPolicyKeyPath, ""), "TAR");
  // The fixture's Clean() deletes only the machine's default key, so the user's and the policy
  // values written above are left to this call.
  DeleteSettings();
}

TEST_F(Registration, UnregisteringWhatWasNeverRegisteredSucceeds) {
  // Confirms the starting point: with entries still present, the success below would be that of an
  // ordinary removal.
  ExpectNothingOfOurs();
  EXPECT_EQ(AddInLibrary().Unregister(), S_OK);
  ExpectNothingOfOurs();
}

TEST_F(Registration, AFailedSettingsWriteFailsWithoutUndoing) {
  // Windows refuses a permanent key under a volatile one, so the settings key cannot be created
  // while this guard stands.
  VolatileKeyGuard noSettings(HKEY_LOCAL_MACHINE, kSettingsParentPath);
  EXPECT_EQ(AddInLibrary().Register(), E_FAIL);
  // What was written before the failure stays.
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, "PvOutlook.Pravel"));
  // The class and Outlook entries are written before the settings, which is why both are found
  // after the failure.
  EXPECT_EQ(GetDword(HKEY_LOCAL_MACHINE, kAddinKey, "LoadBehavior"), 3u);
}

// A copy of the add-in whose type library cannot be read, the first thing its
// start-up needs: the library's signature spoilt in the file.
void SpoilTypeLibrary(const std::string& path) {
  std::string bytes = ReadFile(path);
  const size_t at = bytes.find("MSFT");
  ASSERT_NE(at, std::string::npos);
  // The mark must occur exactly once, or the bytes replaced might not be those of the type
  // library.
  ASSERT_EQ(bytes.find("MSFT", at + 1), std::string::npos);
  // The replacement has the same length, so nothing else in the file moves.
  bytes.replace(at, 4, "XXXX");
  // The temporary stream closes at the end of this statement, so the file is complete before
  // anyone loads it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(Registration, AStartUpThatFailedFailsBothExportsWithEFail) {
  // The file is altered, so this works on a copy and leaves the DLL beside the test program intact
  // for the other tests.
  const std::string path = Copy("C:\\PravelRegistration\\Spoilt\\OstrelAddIn.dll");
  SpoilTypeLibrary(path);
  {
    AddInLibrary dll(path);
    DebugOutput trace;
    EXPECT_EQ(dll.Register(), E_FAIL);
    EXPECT_EQ(dll.Unregister(), E_FAIL);
    // The start-up ran once, and COM is told its own failure, a type library's.
    void* factory = reinterpret_cast<void*>(1);
    const HRESULT started = dll.GetClassObject(CLSID_Pravel, IID_IClassFactory, &factory);
    // Only the facility is compared. Type library errors belong to FACILITY_DISPATCH and E_FAIL
    // does not, so this tells the original failure from the general one the other two exports
    // give.
    EXPECT_EQ(HRESULT_FACILITY(started), FACILITY_DISPATCH) << std::hex << started;
    EXPECT_EQ(factory, nullptr);
    const auto lines = trace.Lines();
    // Three calls failed but only one line is expected: the later ones answer from the first
    // failure without tracing it again.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Pravel: OstrelAddIn start-up failed (HRESULT 0x", 0), 0u) << lines[0];
  }
  ExpectNothingOfOurs();
  EXPECT_NE(Regsvr32(Quote(path)), 0u);
  ExpectNothingOfOurs();
}

TEST_F(Registration, WithoutOutlooksKeyTheAddInIsSimplyNotListed) {
  // The same device as for the settings key, now on Outlook's list: here the missing entry must
  // not make registration fail.
  VolatileKeyGuard noAddins(HKEY_LOCAL_MACHINE, kAddinsKey);
  EXPECT_EQ(AddInLibrary().Register(), S_OK);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kAddinKey));
  // The settings come after the Outlook entry, so finding them shows that registration went on
  // past the one it skipped.
  EXPECT_EQ(GetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, "note"), "yes");
}

}  // namespace
}  // namespace pravel::test
