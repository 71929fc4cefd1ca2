// OstrelDLLStub.exe as the options page and scripts start it: its messages
// and exit codes for wrong arguments and unusable engines, its report, its
// window, and the temporary files it leaves behind (none).
#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>

#include "child_process.h"
#include "list_files.h"
#include "message_box_watcher.h"
#include "temp_dir.h"
#include "window_driver.h"

namespace pravel::test {
namespace {

constexpr char kMessageCaption[] = "Pravel Compression Sampler";

std::string Sampler() { return Quote(BinFolder() + "OstrelDLLStub.exe"); }
std::string NotAnEngine() { return BinFolder() + "not_an_engine.dll"; }

struct BadStart {
  const char* what;
  std::string arguments;
  unsigned long exitCode;
  std::string message;  // a part of the message
  bool usage = false;   // the message ends with how to start the sampler
};

std::vector<BadStart> BadStarts() {
  const std::string system = "C:\\windows\\system32\\";
  return {
      {"no arguments", "", 2, "The archive engine to sample is missing.", true},
      {"no command", Quote(system + "OstrelAPI.dll"), 2, "The command \"sample\" is missing.", true},
      {"another command", Quote(system + "OstrelAPI.dll") + " compress", 2,
       "\"compress\" is not a command of the sampler", true},
      {"an unknown option", Quote(system + "OstrelAPI.dll") + " sample --fast", 2,
       "\"--fast\" is not an option of the sampler.", true},
      {"a missing file to sample", Quote(system + "OstrelAPI.dll") + " sample C:\\no\\such\\file.txt", 2,
       "The file \"C:\\no\\such\\file.txt\" cannot be found."},
      {"a relative engine path", "OstrelAPI.dll sample", 3, "must be named by its full path"},
      {"a missing engine", Quote(system + "NoSuchEngine.dll") + " sample", 3,
       "The archive engine \"" + system + "NoSuchEngine.dll\" was not found."},
      {"a folder", Quote("C:\\windows") + " sample", 3, "is a folder, not an archive engine."},
      {"a file that is no program", Quote(system + "..\\win.ini") + " sample", 3, "cannot be loaded"},
      {"a DLL that is no engine", Quote(NotAnEngine()) + " sample", 3,
       "is not a Pravel archive engine: it does not export LoadPlugIns, FreePlugIns, GetCompressibleArchives, "
       "CreateMergedArchive."},
  };
}

TEST(SamplerProgram, WrongStartsShowAMessageAndFail) {
  for (const BadStart& start : BadStarts()) {
    SCOPED_TRACE(start.what);
    MessageBoxWatcher boxes(kMessageCaption);
    const ChildResult result = RunChild(Sampler() + " " + start.arguments);
    EXPECT_EQ(result.exitCode, start.exitCode);
    const std::vector<std::string> texts = boxes.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(start.message), std::string::npos) << texts[0];
    EXPECT_EQ(texts[0].find("Usage: OstrelDLLStub.exe") != std::string::npos, start.usage) << texts[0];
  }
}

TEST(SamplerProgram, WrongStartsOfAReportTellTheStandardErrorWithoutABox) {
  TempDir dir;
  std::vector<BadStart> starts;
  for (const BadStart& start : BadStarts())
    if (start.arguments.find(" sample") != std::string::npos) starts.push_back(start);
  starts.push_back({"a report without file", "C:\\windows\\system32\\OstrelAPI.dll sample", 2,
                    "--report needs the name of a file.", true});
  for (size_t i = 0; i < starts.size(); ++i) {
    const BadStart& start = starts[i];
    SCOPED_TRACE(start.what);
    const std::string report = i + 1 < starts.size() ? " --report " + Quote(dir.path() + "r.csv") : " --report";
    MessageBoxWatcher boxes(kMessageCaption);
    const ChildResult result = RunChild(Sampler() + " " + start.arguments + report);
    EXPECT_EQ(result.exitCode, start.exitCode);
    EXPECT_NE(result.standardError.find(start.message), std::string::npos) << result.standardError;
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_FALSE(FileExists(dir.path() + "r.csv"));
  }
}

TEST(SamplerProgram, RunsNoCodeOfADllThatIsNoEngine) {
  TempDir temp;
  // The mark works: loading the DLL for real leaves it.
  HMODULE loaded = LoadLibraryA(NotAnEngine().c_str());
  ASSERT_TRUE(loaded);
  FreeLibrary(loaded);
  char ownTemp[MAX_PATH];
  GetTempPathA(MAX_PATH, ownTemp);
  const std::string ownMark = std::string(ownTemp) + "not_an_engine_ran.txt";
  EXPECT_TRUE(FileExists(ownMark));
  DeleteFileA(ownMark.c_str());

  const ChildResult result = RunChild(Sampler() + " " + Quote(NotAnEngine()) + " sample --report " +
                                          Quote(temp.path() + "r.csv"),
                                      {{"TMP", temp.path()}, {"TEMP", temp.path()}});
  EXPECT_EQ(result.exitCode, 3u);
  EXPECT_FALSE(FileExists(temp.path() + "not_an_engine_ran.txt"));
}

}  // namespace
}  // namespace pravel::test
