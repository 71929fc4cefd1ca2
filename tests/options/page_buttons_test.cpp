// The three buttons: the engine's settings dialog for the selected type, the
// sampler started with its command line, and the about box with the add-in's
// version. The recording engine beside the program shows what they were given.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "options/add_in_module_path.h"
#include "options/fPropetyPage.h"
#include "shared/path.h"
#include "shared/settings.h"
#include "shared/win/this_module.h"
#include "tests/options/page_fixture.h"
#include "tests/support/registry_util.h"
#include "tests/support/temp_dir.h"

namespace pravel::test {
namespace {

using Lines = std::vector<std::string>;

std::string ProgramFolder() { return ExtractFilePath(ModuleFileName(nullptr)); }

std::string SystemFolder() {
  char folder[MAX_PATH] = {};
  GetSystemDirectoryA(folder, MAX_PATH);
  return AppendBackslash(folder);
}

class PageButtons : public testing::Test {
 protected:
  void SetUp() override {
    fake_engine::Offer("ZIP,TAR,TGZ");
    fake_engine::Reset();
    SetSettings("ZIP", "yes");
  }
  void TearDown() override {
    OptionsPageShutdown();
    DeleteSettings();
  }
};

TEST_F(PageButtons, SettingsEditsTheSelectedTypeInTheShellProfile) {
  Page page;
  page.Click("Button1");
  page.Choose(2);
  page.Click("Button1");
  EXPECT_EQ(fake_engine::Calls(), (Lines{"EditCompressionProfile|ZIP|Shell", "EditCompressionProfile|TAR|Shell"}));
}

TEST_F(PageButtons, SettingsPassesTheItemsTextNotTheStoredOne) {
  SetSettings("tgz", "yes");
  Page page;
  page.Click("Button1");
  EXPECT_EQ(fake_engine::Calls(), (Lines{"EditCompressionProfile|TGZ|Shell"}));
}

TEST_F(PageButtons, SettingsWithDontCompressDoesNothing) {
  Page page;
  page.Choose(0);
  page.Click("Button1");
  EXPECT_TRUE(fake_engine::Calls().empty());
  EXPECT_TRUE(IsWindowEnabled(page["Button1"]));
}

// Puts fake_sampler.exe in place of the sampler in the system directory for
// the test's duration. A run that breaks off leaves it there, and the next
// start of a test program puts the real one back.
class SamplerStandIn {
 public:
  SamplerStandIn() : target_(SystemFolder() + "OstrelDLLStub.exe"), saved_(target_ + ".pravel-test") {
    if (FileExists(saved_)) DeleteFileA(saved_.c_str());
    had_ = MoveFileA(target_.c_str(), saved_.c_str());
    if (!CopyFileA((ProgramFolder() + "fake_sampler.exe").c_str(), target_.c_str(), FALSE))
      throw std::runtime_error("cannot put the fake sampler in place");
  }
  ~SamplerStandIn() {
    DeleteFileA(target_.c_str());
    if (had_) MoveFileA(saved_.c_str(), target_.c_str());
  }

 private:
  std::string target_;
  std::string saved_;
  bool had_ = false;
};

TEST_F(PageButtons, TheSamplerStartsWithTheEngineAndSampleShown) {
  TempDir dir;
  const std::string log = dir.path() + "sampler.log";
  SetEnvironmentVariableA("PRAVEL_FAKE_SAMPLER_LOG", log.c_str());
  SamplerStandIn sampler;
  Page page;
  page.Click("Button2");
  // The page does not wait; the sampler writes its log and ends.
  std::string written;
  for (int i = 0; i < 400 && std::count(written.begin(), written.end(), '\n') < 2; ++i) {
    Sleep(25);
    if (FileExists(log)) written = ReadFile(log);
  }
  const std::string folder = SystemFolder();
  EXPECT_EQ(written, "\"" + folder + "OstrelDLLStub.exe\" \"" + folder + "OstrelAPI.dll\" sample\n" +
                         std::to_string(SW_SHOW) + "\n");
}

TEST_F(PageButtons, AboutShowsTheAddInsVersion) {
  // A DLL with version information 2.0.0.12, loaded under the add-in's name.
  TempDir dir;
  const std::string addIn = dir.path() + "OstrelAddIn.dll";
  ASSERT_TRUE(CopyFileA((ProgramFolder() + "..\\version_2_0_0_12.dll").c_str(), addIn.c_str(), FALSE));
  HMODULE loaded = LoadLibraryA(addIn.c_str());
  ASSERT_NE(loaded, nullptr);
  OptionsPageStartup();
  FreeLibrary(loaded);
  EXPECT_EQ(AddInModulePath(), addIn);
  Page page;
  page.Click("Button4");
  EXPECT_EQ(fake_engine::Calls(),
            (Lines{std::string("PravelAbout|0|Pravel Outlook Add-In|") + kMakerCopyright +
                   "|Designed and engineered at Tolvane Research Labs.|" + kMakerWebAddress + "|Version: 2.0.0.12"}));
}

TEST_F(PageButtons, AboutWithoutTheAddInsModuleShowsTheHostsVersion) {
  // No module of the add-in's name: the host program's file stands in.
  OptionsPageStartup();
  EXPECT_EQ(AddInModulePath(), ModuleFileName(nullptr));
  Page page;
  page.Click("Button4");
  ASSERT_EQ(fake_engine::Calls().size(), 1u);
  EXPECT_TRUE(fake_engine::Calls()[0].ends_with(std::string("|Version: ") + PRAVEL_VERSION)) << fake_engine::Calls()[0];

  // After shutdown the path is empty, and a file without version information gives zeros.
  OptionsPageShutdown();
  EXPECT_EQ(AddInModulePath(), "");
  fake_engine::Reset();
  page.Click("Button4");
  ASSERT_EQ(fake_engine::Calls().size(), 1u);
  EXPECT_TRUE(fake_engine::Calls()[0].ends_with("|Version: 0.0.0.0")) << fake_engine::Calls()[0];
}

}  // namespace
}  // namespace pravel::test
