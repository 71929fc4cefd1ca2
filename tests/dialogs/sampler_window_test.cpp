// The sampler's window driven as a user drives it, with an engine of the
// test's own whose archives have known sizes and whose work can be held up.
#include "engine/sampler/sampler_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "shared/list_files.h"
#include "shared/path.h"
#include "shared/text/comma_text.h"
#include "tests/dialogs/window_driver.h"
#include "tests/support/temp_dir.h"

namespace ostrel::sampler {
namespace {

using pravel::test::Click;
using pravel::test::ItemText;
using pravel::test::WaitUntil;
using pravel::test::WhenShown;

// The window's controls, as a user finds them.
constexpr int kFileList = 101;
// Puts the generated sample set into the list in place of the files named at the start.
constexpr int kSampleSetButton = 104;
// A list view with five columns: type, archive size, ratio, time, and the mark of the best.
constexpr int kResults = 106;
constexpr int kStatus = 108;

// One call as the engine received it. The texts are copied, so they can be compared after the call
// has ended.
struct Call {
  std::string archive;
  std::string files;
  std::string profile;
};

// The test's engine: ZIP 300 bytes, TAR 1000, TGZ 200; TAR fails when asked
// to; every call waits while `hold` is set.
struct FakeEngine {
  // Guards all the fields below, which the test, the window's driver and the calls to the engine
  // share.
  std::mutex mutex;
  // Signalled for two reasons: a call has come in, or hold has changed.
  std::condition_variable changed;
  std::vector<Call> calls;
  bool hold = false;
  bool tarFails = false;
  int waiting = 0;
} fake;

// Takes the place of the engine's CreateMergedArchive and answers like it: 1 for an archive made,
// 0 for a failure.
int32_t __stdcall FakeCreate(const char* archive, int32_t, const char* files, const char* profile) {
  std::unique_lock lock(fake.mutex);
  fake.calls.push_back({archive, files, profile});
  ++fake.waiting;
  fake.changed.notify_all();
  // Waiting gives the mutex free, so others can see the call and lift the hold. Without a hold the
  // mutex is not released here, so waiting is back at 0 before anyone can look.
  fake.changed.wait(lock, [] { return !fake.hold; });
  --fake.waiting;
  // The lock is kept to the end of the call, so Calls and Hold wait until the archive is written.
  // The extension comes with its dot.
  const std::string type = pravel::ExtractFileExt(archive);
  // Leaves before the file is created, so a failed type has no archive.
  if (type == ".TAR" && fake.tarFails) return 0;
  const size_t size = type == ".ZIP" ? 300 : type == ".TAR" ? 1000 : 200;
  // The quicker the smaller the number: ZIP, then TAR, then TGZ.
  Sleep(type == ".ZIP" ? 0 : type == ".TAR" ? 40 : 80);
  HANDLE file = CreateFileA(archive, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  const std::string content(size, 'x');
  DWORD written = 0;
  WriteFile(file, content.data(), static_cast<DWORD>(size), &written, nullptr);
  CloseHandle(file);
  return 1;
}

void Hold(bool hold) {
  std::lock_guard lock(fake.mutex);
  fake.hold = hold;
  fake.changed.notify_all();
}

// Reliable only after Hold(true), since a call that is not held up never shows as waiting. Gives
// up with false after 10 seconds.
bool WaitForEngineCall() {
  std::unique_lock lock(fake.mutex);
  return fake.changed.wait_for(lock, std::chrono::seconds(10), [] { return fake.waiting > 0; });
}

// Returns a copy, so the caller can go through it without the lock.
std::vector<Call> Calls() {
  std::lock_guard lock(fake.mutex);
  return fake.calls;
}

// The message fills the buffer that item points to. A cell that does not exist gives an empty
// text, as the buffer starts with zeros.
std::string Cell(HWND dialog, int row, int column) {
  char text[256] = {};
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendDlgItemMessageA(dialog, kResults, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

int Rows(HWND dialog) { return static_cast<int>(SendDlgItemMessageA(dialog, kResults, LVM_GETITEMCOUNT, 0, 0)); }

std::vector<std::string> ListedFiles(HWND dialog) {
  std::vector<std::string> files;
  const LRESULT count = SendDlgItemMessageA(dialog, kFileList, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // LB_GETTEXT is given no buffer size, so there is room for twice the usual longest path.
    char text[MAX_PATH * 2] = {};
    SendDlgItemMessageA(dialog, kFileList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    files.push_back(text);
  }
  return files;
}

bool StatusStartsWith(HWND dialog, const std::string& start) { return ItemText(dialog, kStatus).rfind(start, 0) == 0; }

class SamplerWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // The fake engine is one global object, so each test has to reset what the one before it left.
    // The count of waiting calls needs no reset, since each call takes itself off.
    std::lock_guard lock(fake.mutex);
    fake.calls.clear();
    fake.hold = false;
    fake.tarFails = false;
    setup_.engine.createMergedArchive = FakeCreate;
    // Needs no real file, as the function is already set; the first test expects this text in the
    // window.
    setup_.enginePath = "C:\\Engines\\OstrelAPI.dll";
    setup_.types = {"ZIP", "TAR", "TGZ"};
    setup_.workFolder = work_.path();
  }

  pravel::test::TempDir work_;
  SamplerSetup setup_;
};

TEST_F(SamplerWindowTest, OffersTheSampleSetAndComparesEveryType) {
  std::vector<std::string> listed;
  std::vector<std::vector<std::string>> table;
  std::string status, engineShown;
  WhenShown driver(kWindowCaption, [&](HWND dialog) {
    listed = ListedFiles(dialog);
    engineShown = ItemText(dialog, 100);
    Click(dialog, IDOK);
    WaitUntil([&] { return StatusStartsWith(dialog, "Done."); });
    status = ItemText(dialog, kStatus);
    for (int row = 0; row < Rows(dialog); ++row) {
      table.emplace_back();
      for (int column = 0; column < 5; ++column) table.back().push_back(Cell(dialog, row, column));
    }
    // With no comparison running, this button closes the window, and that lets ShowSamplerWindow
    // return.
    Click(dialog, IDCANCEL);
  });
  // Blocks until the callback has closed the window, so the checks come after the locals were
  // filled.
  ShowSamplerWindow(setup_);
  ASSERT_TRUE(driver.Shown());

  EXPECT_EQ(engineShown, setup_.enginePath);
  // The sample set: generated below the work folder, a few kinds of files.
  ASSERT_EQ(listed.size(), 5u);
  uint64_t total = 0;
  for (const std::string& file : listed) {
    EXPECT_EQ(pravel::ExtractFilePath(file), work_.path() + "Sample set\\");
    ASSERT_TRUE(pravel::test::FileExists(file)) << file;
    total += pravel::test::ReadFile(file).size();
  }
  EXPECT_GT(total, 300u * 1024);

  // Ratio and time are left empty here because they depend on the sample set and the machine. ZIP
  // wins on speed with no sleep against 40 and 80 ms, TGZ on size with 200 bytes.
  const std::vector<std::vector<std::string>> expected{
      {"ZIP", "300 bytes", "", "", "Best speed"},
      {"TAR", "1,000 bytes", "", "", ""},
      {"TGZ", "200 bytes", "", "", "Best compression"},
  };
  ASSERT_EQ(table.size(), 3u) << status;
  for (size_t row = 0; row < 3; ++row) {
    EXPECT_EQ(table[row][0], expected[row][0]);
    EXPECT_EQ(table[row][1], expected[row][1]);
    const double size = row == 0 ? 300 : row == 1 ? 1000 : 200;
    char ratio[32];
    // With a sample set of 500,000 bytes, for example, the 1000 bytes of TAR would show as "0.2%".
    std::snprintf(ratio, sizeof ratio, "%.1f%%", size * 100 / static_cast<double>(total));
    EXPECT_EQ(table[row][2], ratio);
    EXPECT_NE(table[row][3].find(" ms"), std::string::npos) << table[row][3];
    EXPECT_EQ(table[row][4], expected[row][4]);
  }
  EXPECT_EQ(status, "Done. Best speed: ZIP. Best compression: TGZ.");

  // Every type made its archive in the work folder from the listed files,
  // with the "Shell" profile, and the archives are gone again.
  const std::vector<Call> calls = Calls();
  ASSERT_EQ(calls.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(calls[i].archive, work_.path() + "sample." + setup_.types[i]);
    EXPECT_EQ(calls[i].files, pravel::WriteCommaText(listed));
    EXPECT_EQ(calls[i].profile, "Shell");
  }
  EXPECT_TRUE(pravel::ListFiles(work_.path(), "sample.*", false).empty());
}

TEST_F(SamplerWindowTest, CancelStopsAfterTheArchiveInHandAndTheWindowStaysResponsive) {
  // Set before the window opens, so the very first call stops inside the engine and the run cannot
  // finish before Cancel is clicked.
  Hold(true);
  std::string during, cancelling, after, closeText;
  bool responsive = false, startEnabledDuring = true, startEnabledAfter = false;
  int rows = -1;
  WhenShown driver(kWindowCaption, [&](HWND dialog) {
    Click(dialog, IDOK);
    if (!WaitForEngineCall()) return;
    // The call can reach the engine before the window shows its status, so the text is waited for
    // as well.
    WaitUntil([&] { return StatusStartsWith(dialog, "Compressing"); });
    during = ItemText(dialog, kStatus);
    startEnabledDuring = IsWindowEnabled(GetDlgItem(dialog, IDOK));
    DWORD_PTR answer = 0;
    // WM_NULL does nothing, but it is answered only if the window's thread handles messages. An
    // answer within 2 seconds shows that the held call does not block that thread.
    responsive = SendMessageTimeoutA(dialog, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer) != 0;
    // While a comparison runs, this button cancels it; the same button closes the window at the
    // end, when it reads "Close".
    Click(dialog, IDCANCEL);
    WaitUntil([&] { return StatusStartsWith(dialog, "Cancelling"); });
    cancelling = ItemText(dialog, kStatus);
    // Released only after the window has taken note of the cancelling; otherwise ZIP could finish
    // and TAR begin first.
    Hold(false);
    WaitUntil([&] { return StatusStartsWith(dialog, "Cancelled"); });
    after = ItemText(dialog, kStatus);
    rows = Rows(dialog);
    startEnabledAfter = IsWindowEnabled(GetDlgItem(dialog, IDOK));
    closeText = ItemText(dialog, IDCANCEL);
    Click(dialog, IDCANCEL);
  });
  ShowSamplerWindow(setup_);
  // Lifts the hold also when the callback left early, before its own Hold(false).
  Hold(false);
  ASSERT_TRUE(driver.Shown());

  EXPECT_EQ(during, "Compressing with ZIP (1 of 3)...");
  EXPECT_FALSE(startEnabledDuring);
  EXPECT_TRUE(responsive);
  EXPECT_EQ(cancelling, "Cancelling: the archive in hand is finished first...");
  EXPECT_EQ(after, "Cancelled after 1 of 3 archive types.");
  // ZIP was in hand and is finished, so its row stays; TAR and TGZ are never asked for, as the
  // single call shows.
  EXPECT_EQ(rows, 1);
  EXPECT_TRUE(startEnabledAfter);
  EXPECT_EQ(closeText, "Close");
  EXPECT_EQ(Calls().size(), 1u);
  EXPECT_TRUE(pravel::ListFiles(work_.path(), "sample.*", false).empty());
}

TEST_F(SamplerWindowTest, ClosingWhileRunningStopsFirst) {
  Hold(true);
  WhenShown driver(kWindowCaption, [&](HWND dialog) {
    Click(dialog, IDOK);
    if (!WaitForEngineCall()) return;
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    WaitUntil([&] { return StatusStartsWith(dialog, "Cancelling"); });
    // The callback closes the window no second time, so ShowSamplerWindow returns only if the
    // close asked for during the run is carried out once the archive is finished.
    Hold(false);
  });
  ShowSamplerWindow(setup_);
  Hold(false);
  ASSERT_TRUE(driver.Shown());
  EXPECT_EQ(Calls().size(), 1u);
  EXPECT_TRUE(pravel::ListFiles(work_.path(), "sample.*", false).empty());
}

TEST_F(SamplerWindowTest, NamedFilesComeFirstAndAFailedTypeIsNeverBest) {
  const std::string one = work_.Write("one.txt", std::string(5000, 'a'));
  // The comma in this name shows whether the list handed to the engine is quoted so that it still
  // reads as two files.
  const std::string two = work_.Write("two, with comma.txt", std::string(5000, 'b'));
  setup_.files = {one, two};
  // Set without the lock, as no call to the engine is running before the window opens.
  fake.tarFails = true;
  std::vector<std::string> listed, afterSampleSet;
  std::vector<std::string> tar;
  WhenShown driver(kWindowCaption, [&](HWND dialog) {
    listed = ListedFiles(dialog);
    Click(dialog, IDOK);
    WaitUntil([&] { return StatusStartsWith(dialog, "Done."); });
    // Row 1 is TAR, the second of the types.
    for (int column = 0; column < 5; ++column) tar.push_back(Cell(dialog, 1, column));
    Click(dialog, kSampleSetButton);
    // The list held the two named files until now, so five entries mean that the sample set has
    // replaced them.
    WaitUntil([&] { return ListedFiles(dialog).size() == 5; });
    afterSampleSet = ListedFiles(dialog);
    Click(dialog, IDCANCEL);
  });
  ShowSamplerWindow(setup_);
  ASSERT_TRUE(driver.Shown());
  EXPECT_EQ(listed, setup_.files);
  // A failed type keeps its row but shows no size, ratio, time or mark.
  EXPECT_EQ(tar, (std::vector<std::string>{"TAR", "failed", "", "", ""}));
  ASSERT_FALSE(Calls().empty());
  EXPECT_EQ(Calls()[0].files, pravel::WriteCommaText(setup_.files));
  EXPECT_EQ(afterSampleSet.size(), 5u);
}

}  // namespace
}  // namespace ostrel::sampler
