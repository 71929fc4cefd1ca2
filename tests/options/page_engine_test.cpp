// The page with the real engine in the system directory: "&Settings..."
// opens the engine's dialog for the selected type in the "Shell" profile,
// and "About &Outlook Add-In..." its about box with the add-in's version.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "hostapi/OstrelAPI.h"
#include "options/add_in_module_path.h"
#include "shared/path.h"
#include "shared/settings.h"
#include "shared/win/this_module.h"
#include "tests/dialogs/window_driver.h"
#include "tests/options/page_fixture.h"
#include "tests/support/registry_util.h"
#include "tests/support/temp_dir.h"

namespace pravel::test {
namespace {

using Texts = std::vector<std::string>;

Texts ControlTexts(HWND dialog) {
  Texts texts;
  for (HWND child : Children(dialog)) texts.push_back(WindowText(child));
  return texts;
}

bool Has(const Texts& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class PageWithEngine : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(fake_engine::LoadedFrom().find("fake_engine"), std::string::npos);
    // As the add-in object does before any page exists.
    LoadPlugIns();
    SetSettings("TGZ", "yes");
  }
  void TearDown() override {
    FreePlugIns();
    OptionsPageShutdown();
    DeleteSettings();
  }
};

TEST_F(PageWithEngine, SettingsOpensTheEnginesDialogForTheSelectedTypeInTheShellProfile) {
  Page page;
  ASSERT_EQ(page.SelectedText(), "TGZ");
  Texts texts;
  WhenShown dialog("TGZ Compression Settings", [&](HWND window) {
    texts = ControlTexts(window);
    Click(window, IDCANCEL);
  });
  page.Click("Button1");
  ASSERT_TRUE(dialog.Shown());
  EXPECT_TRUE(Has(texts, "Shell"));
  EXPECT_TRUE(Has(texts, "TGZ"));
}

TEST_F(PageWithEngine, AboutShowsTheAddInsVersion) {
  TempDir dir;
  const std::string addIn = dir.path() + "OstrelAddIn.dll";
  ASSERT_TRUE(CopyFileA((ExtractFilePath(ModuleFileName(nullptr)) + "version_2_0_0_12.dll").c_str(),
                        addIn.c_str(), FALSE));
  HMODULE loaded = LoadLibraryA(addIn.c_str());
  ASSERT_NE(loaded, nullptr);
  OptionsPageStartup();
  FreeLibrary(loaded);

  Page page;
  Texts texts;
  WhenShown box("About Pravel Outlook Add-In", [&](HWND window) {
    texts = ControlTexts(window);
    Click(window, IDOK);
  });
  page.Click("Button4");
  ASSERT_TRUE(box.Shown());
  for (const char* text : {kAboutTitle, kMakerCopyright, kAboutCredits, kMakerWebAddress, "Version: 2.0.0.12"})
    EXPECT_TRUE(Has(texts, text)) << text;
}

}  // namespace
}  // namespace pravel::test
