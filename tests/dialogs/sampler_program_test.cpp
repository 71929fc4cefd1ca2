// OstrelDLLStub.exe as the options page and scripts start it: its messages
// and exit codes for wrong arguments and unusable engines, its report, its
// window, and the temporary files it leaves behind (none).
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdio>

#include "hostapi/OstrelAPI.h"
#include "shared/text/comma_text.h"
#include "tests/dialogs/window_driver.h"
#include "tests/support/child_process.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/temp_dir.h"

namespace pravel::test {
namespace {

// Judges the sampler from outside, as a child process: by its exit code, its message box or
// standard error, its CSV report and what stays in its temporary folder. BadStarts is one table of
// wrong command lines for both ways of telling an error, a box without --report and standard error
// with it. Where leftovers matter, the child's TMP and TEMP point to a folder of the test.
// CheckReport loads the engine into the test process to learn its types and holds the report's
// rows against them.
constexpr char kMessageCaption[] = "Pravel Compression Sampler";

std::string Sampler() { return Quote(BinFolder() + "OstrelDLLStub.exe"); }
// Returned without quotes because the path also goes to LoadLibraryA; callers quote it for a
// command line.
std::string NotAnEngine() { return BinFolder() + "not_an_engine.dll"; }
std::string Engine() { return BinFolder() + "OstrelAPI.dll"; }

// The pattern is appended directly, so the folder must end with a backslash. The entries "." and
// ".." do not count, and a folder that cannot be searched counts as empty.
bool FolderIsEmpty(const std::string& folder) {
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &entry);
  bool empty = true;
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      if (name != "." && name != "..") empty = false;
    } while (FindNextFileA(search, &entry));
    FindClose(search);
  }
  return empty;
}

// The temporary folder of a started sampler: TMP and TEMP.
std::map<std::string, std::string> TemporaryFolder(const TempDir& dir) {
  // Windows looks at TMP before TEMP when asked for the temporary folder; both are set so that
  // neither leads elsewhere.
  return {{"TMP", dir.path()}, {"TEMP", dir.path()}};
}

std::vector<std::string> EngineTypes() {
  LoadPlugIns();
  const char* list = GetCompressibleArchives();
  // The list is copied into strings before FreePlugIns, so nothing of the engine's is used after
  // it. A null list gives no types.
  std::vector<std::string> types = list ? ReadCommaText(list) : std::vector<std::string>{};
  FreePlugIns();
  return types;
}

// Splits at every comma and knows no quoting, so it suits only reports whose fields hold no
// commas. A line end after the last row adds no empty row.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find("\r\n", at);
    // Without a further line end, end is npos and the count is huge; substr then stops at the end
    // of the text.
    const std::string line = text.substr(at, end - at);
    at = end == std::string::npos ? text.size() : end + 2;
    rows.emplace_back();
    size_t from = 0;
    for (size_t comma; (comma = line.find(',', from)) != std::string::npos; from = comma + 1)
      rows.back().push_back(line.substr(from, comma - from));
    rows.back().push_back(line.substr(from));
  }
  return rows;
}

// Checks a report of `originalBytes` against the engine's types; the row of each type.
std::map<std::string, std::vector<std::string>> CheckReport(const std::string& csv, uint64_t originalBytes) {
  const auto rows = ReadCsv(csv);
  std::map<std::string, std::vector<std::string>> byType;
  const std::vector<std::string> types = EngineTypes();
  EXPECT_EQ(rows.size(), types.size() + 1) << csv;
  // The loop below reads types[i - 1] for every row, so a report of another length is given up
  // here with an empty result.
  if (rows.size() != types.size() + 1) return byType;
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Type", "Original bytes", "Archive bytes", "Ratio %", "Milliseconds",
                                               "Best speed", "Best compression"}));
  int fastest = 0, smallest = 0;
  uint64_t minimum = UINT64_MAX;
  for (size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string>& row = rows[i];
    SCOPED_TRACE(csv);
    EXPECT_EQ(row.size(), 7u);
    if (row.size() != 7) continue;
    // The rows must come in the order in which the engine lists its types.
    EXPECT_EQ(row[0], types[i - 1]);
    EXPECT_EQ(row[1], std::to_string(originalBytes));
    const uint64_t size = std::stoull(row[2]);
    char ratio[32];
    // Compared as text, so the rounding must match too: 300 bytes of 1200 give "25.0".
    // originalBytes must not be 0.
    std::snprintf(ratio, sizeof ratio, "%.1f", static_cast<double>(size) * 100 / static_cast<double>(originalBytes));
    EXPECT_EQ(row[3], ratio);
    EXPECT_GE(std::stod(row[4]), 0.0);
    // Each "yes" adds 1, so the sums checked below demand exactly one winner for speed and one for
    // size.
    fastest += row[5] == "yes";
    smallest += row[6] == "yes";
    if (size < minimum) minimum = size;
    byType[row[0]] = row;
  }
  EXPECT_EQ(fastest, 1);
  EXPECT_EQ(smallest, 1);
  // A second pass, because the minimum is known only after all rows were read. When two types
  // share the smallest size, either may carry the mark.
  for (const auto& [type, row] : byType) {
    if (row[6] == "yes") {
      EXPECT_EQ(std::stoull(row[2]), minimum) << type;
    }
  }
  return byType;
}

// One wrong command line and what it must lead to. Exit code 2 stands for wrong arguments,
// including a missing file to sample, and 3 for an engine that cannot be used.
struct BadStart {
  const char* what;
  std::string arguments;
  unsigned long exitCode;
  std::string message;  // a part of the message
  bool usage = false;   // the message ends with how to start the sampler
};

std::vector<BadStart> BadStarts() {
  const std::string system = "C:\\windows\\system32\\";
  // The path with "..\\win.ini" leads to C:\windows\win.ini, an existing text file, so it is its
  // content that cannot be loaded.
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
    // Watches from before the start, because RunChild comes back only when the child has ended,
    // and the child waits for its box to be answered.
    MessageBoxWatcher boxes(kMessageCaption);
    const ChildResult result = RunChild(Sampler() + " " + start.arguments);
    EXPECT_EQ(result.exitCode, start.exitCode);
    const std::vector<std::string> texts = boxes.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(start.message), std::string::npos) << texts[0];
    // Checked in both directions: a message that should not explain the usage fails the test if it
    // does.
    EXPECT_EQ(texts[0].find("Usage: OstrelDLLStub.exe") != std::string::npos, start.usage) << texts[0];
  }
}

TEST(SamplerProgram, WrongStartsOfAReportTellTheStandardErrorWithoutABox) {
  TempDir dir;
  // Only starts with the command "sample" are taken over, as --report is an option of it. That
  // drops the first three of the table, and one start of this test's own is added at the end.
  std::vector<BadStart> starts;
  for (const BadStart& start : BadStarts())
    if (start.arguments.find(" sample") != std::string::npos) starts.push_back(start);
  starts.push_back({"a report without file", "C:\\windows\\system32\\OstrelAPI.dll sample", 2,
                    "--report needs the name of a file.", true});
  for (size_t i = 0; i < starts.size(); ++i) {
    const BadStart& start = starts[i];
    SCOPED_TRACE(start.what);
    // Only the last start gets a bare --report, so the one added above must stay last.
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
  // The path returned ends with a backslash, so the name of the mark can follow directly.
  GetTempPathA(MAX_PATH, ownTemp);
  const std::string ownMark = std::string(ownTemp) + "not_an_engine_ran.txt";
  EXPECT_TRUE(FileExists(ownMark));
  DeleteFileA(ownMark.c_str());

  // The child's temporary folder is the test's, so a mark made by the DLL's code would appear
  // there. The exit code alone would not show whether that code ran.
  const ChildResult result = RunChild(Sampler() + " " + Quote(NotAnEngine()) + " sample --report " +
                                          Quote(temp.path() + "r.csv"),
                                      {{"TMP", temp.path()}, {"TEMP", temp.path()}});
  EXPECT_EQ(result.exitCode, 3u);
  EXPECT_FALSE(FileExists(temp.path() + "not_an_engine_ran.txt"));
}

TEST(SamplerProgram, ReportsEveryTypeOfTheEngineAndRemovesItsTemporaryFolder) {
  TempDir temp, files;
  std::string text;
  for (int i = 0; text.size() < 100000; ++i) text += "Item " + std::to_string(i % 50) + ": delivered on time.\r\n";
  std::string noise;
  // A fixed starting value gives the same noise in every run. The top byte is taken because the
  // low bits of such a generator repeat after short periods.
  for (uint32_t x = 12345; noise.size() < 20000;) {
    x = x * 1103515245u + 12345u;
    noise += static_cast<char>(x >> 24);
  }
  // The comma and the spaces in the name test that the file stays one entry in the list handed to
  // the engine.
  const std::string first = files.Write("notes, part 1.txt", text);
  const std::string second = files.Write("noise.bin", noise);
  const std::string report = files.path() + "report.csv";
  const ChildResult result = RunChild(
      Sampler() + " " + Quote(Engine()) + " sample --report " + Quote(report) + " " + Quote(first) + " " + Quote(second),
      TemporaryFolder(temp));
  ASSERT_EQ(result.exitCode, 0u) << result.standardError;
  const uint64_t total = text.size() + noise.size();
  auto rows = CheckReport(ReadFile(report), total);
  // Must hold before the lines below: rows[...] would add an empty row for a missing type, and
  // reading its fields would run past the end.
  ASSERT_EQ(rows.count("ZIP") + rows.count("TAR") + rows.count("TGZ"), 3u);
  // TAR stores: the files and their headers. ZIP and TGZ deflate the text.
  EXPECT_GE(std::stoull(rows["TAR"][2]), total + 3 * 512);
  // The noise hardly shrinks and keeps about 20,000 bytes, while half the total is about 60,000,
  // so the bound is met only if the text is really compressed.
  EXPECT_LT(std::stoull(rows["ZIP"][2]), total / 2);
  EXPECT_LT(std::stoull(rows["TGZ"][2]), total / 2);
  EXPECT_EQ(rows["TAR"][6], "no");
  EXPECT_TRUE(FolderIsEmpty(temp.path()));
}

TEST(SamplerProgram, ReportsOnTheSampleSetWhenNoFilesAreNamed) {
  TempDir temp, out;
  const std::string report = out.path() + "report.csv";
  const ChildResult result =
      RunChild(Sampler() + " " + Quote(Engine()) + " sample --report " + Quote(report), TemporaryFolder(temp));
  ASSERT_EQ(result.exitCode, 0u) << result.standardError;
  const auto rows = ReadCsv(ReadFile(report));
  ASSERT_GE(rows.size(), 2u);
  // The size of the sample set is taken from the first row; CheckReport then demands the same
  // number in all rows.
  const uint64_t sampleSet = std::stoull(rows[1][1]);
  EXPECT_GT(sampleSet, 300u * 1024);
  CheckReport(ReadFile(report), sampleSet);
  EXPECT_TRUE(FolderIsEmpty(temp.path()));
}

TEST(SamplerProgram, ItsWindowSamplesWithTheEngineAndCleansUpWhenClosed) {
  TempDir temp;
  // Runs beside the test instead of through RunChild, because the window has to be worked while
  // the process is alive.
  Child sampler(Sampler() + " " + Quote(Engine()) + " sample", TemporaryFolder(temp));
  HWND window = WaitForWindow("Compression Sampler");
  ASSERT_TRUE(window);
  // While it runs, its folder holds the sample set.
  EXPECT_FALSE(FolderIsEmpty(temp.path()));
  Click(window, IDOK);
  // Control 108 is the status line, and rfind from position 0 asks whether the text starts with
  // "Done.".
  EXPECT_TRUE(WaitUntil([&] { return ItemText(window, 108).rfind("Done.", 0) == 0; }, 30000)) << ItemText(window, 108);
  PostMessageA(window, WM_CLOSE, 0, 0);
  // The process must have ended before its folder is looked at, as the sample set is there while
  // it runs.
  EXPECT_EQ(sampler.Wait(), 0u);
  EXPECT_TRUE(FolderIsEmpty(temp.path()));
}

}  // namespace
}  // namespace pravel::test
