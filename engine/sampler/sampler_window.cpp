/*
 * Runs a modal dialog in which the user picks files and sees how each archive type compresses
 * them. Start checks the list and hands a snapshot of it to a worker thread, which samples one
 * type after another, stores each result under a mutex and posts the type's index to the window.
 * The window thread answers these messages by filling the table and moving the progress bar, and
 * on the last one it joins the worker and names the best types. Cancelling only sets a flag that
 * the worker reads between types, so closing during a run is put off until the worker has ended.
 */
#include "engine/sampler/sampler_window.h"

#include <windows.h>
#include <commctrl.h>
#include <cderr.h>
#include <commdlg.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/dialogs/dialog_template.h"
#include "engine/sampler/report.h"
#include "engine/sampler/sample_run.h"
#include "engine/sampler/sample_set.h"
#include "shared/path.h"
#include "shared/win/boundary.h"
#include "shared/win/gdi.h"

namespace ostrel::sampler {
namespace {

// From the worker: wParam is the index of the type.
constexpr UINT kTypeStarted = WM_APP + 1;
// Posted after the result is stored, so results_ already holds an element at this index.
constexpr UINT kTypeMeasured = WM_APP + 2;
// The last message of a run, also after a cancel or an exception.
constexpr UINT kRunEnded = WM_APP + 3;

// IDOK is Start; IDCANCEL is Cancel while a sample runs and Close otherwise.
constexpr WORD kEnginePath = 100;
constexpr WORD kFileList = 101;
constexpr WORD kAddFiles = 102;
constexpr WORD kRemoveFiles = 103;
constexpr WORD kSampleSet = 104;
constexpr WORD kFileSummary = 105;
constexpr WORD kResults = 106;
constexpr WORD kProgress = 107;
constexpr WORD kStatus = 108;

// Appended straight to the work folder's path, without a separator.
constexpr char kSampleSetFolder[] = "Sample set";

// Positions and sizes are in dialog units, and the order of the Add calls is the tab order. A
// label stands right before the control its access key should reach: Alt+F on the "Files" label
// moves to the list box. The list box has no LBS_SORT, which keeps its rows in the order of
// files_.
DialogTemplate WindowTemplate() {
  DialogTemplate t(kWindowCaption, DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                   310, 249, WS_EX_APPWINDOW);
  t.Add("STATIC", "Engine:", kStaticId, SS_LEFT, 7, 7, 30, 8);
  // SS_NOPREFIX shows an ampersand in a path as it is instead of underlining the next letter.
  t.Add("STATIC", "", kEnginePath, SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, 40, 7, 263, 8);
  t.Add("STATIC", "&Files to compress:", kStaticId, SS_LEFT, 7, 20, 150, 8);
  t.Add("LISTBOX", "", kFileList,
        LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP |
            WS_GROUP,
        7, 30, 236, 66);
  t.Add("BUTTON", "&Add Files...", kAddFiles, BS_PUSHBUTTON | WS_TABSTOP, 250, 30, 53, 14);
  t.Add("BUTTON", "&Remove", kRemoveFiles, BS_PUSHBUTTON | WS_TABSTOP, 250, 48, 53, 14);
  t.Add("BUTTON", "Sample S&et", kSampleSet, BS_PUSHBUTTON | WS_TABSTOP, 250, 66, 53, 14);
  t.Add("STATIC", "", kFileSummary, SS_LEFT | SS_NOPREFIX, 7, 99, 236, 8);
  t.Add("STATIC", "Res&ults:", kStaticId, SS_LEFT, 7, 112, 100, 8);
  t.Add(WC_LISTVIEWA, "", kResults,
        LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP, 7, 122, 296,
        62);
  t.Add(PROGRESS_CLASSA, "", kProgress, 0, 7, 190, 296, 10);
  t.Add("STATIC", "", kStatus, SS_LEFT | SS_NOPREFIX, 7, 204, 296, 16);
  t.Add("BUTTON", "&Start", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 199, 228, 50, 14);
  t.Add("BUTTON", "Close", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 253, 228, 50, 14);
  return t;
}

// One type gives "zip", two give "zip and tar", three give "zip, tar and tgz"; an empty list gives
// an empty string.
std::string JoinTypes(const std::vector<std::string>& types) {
  std::string text;
  for (size_t i = 0; i < types.size(); ++i) {
    if (i) text += i + 1 == types.size() ? " and " : ", ";
    text += types[i];
  }
  return text;
}

// Joins the dialog, the worker and the data they share. It keeps a reference to the setup, which
// must outlive it, and it is not copied, since the dialog and the worker both hold its address.
class SamplerWindow {
 public:
  explicit SamplerWindow(const SamplerSetup& setup) : setup_(setup) {}
  SamplerWindow(const SamplerWindow&) = delete;
  SamplerWindow& operator=(const SamplerWindow&) = delete;
  // Destroying a thread that is still joinable would end the program, so a worker left over here
  // is told to stop and waited for; the wait can last as long as the archive in hand.
  ~SamplerWindow() {
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
  }

  void Show() {
    const DialogTemplate t = WindowTemplate();
    DialogBoxIndirectParamA(ThisModule(), t.Get(), nullptr, &SamplerWindow::Proc, reinterpret_cast<LPARAM>(this));
  }

 private:
  // The object's address arrives as the lParam of WM_INITDIALOG and is kept in the dialog's own
  // storage. Windows sends some messages, such as WM_SETFONT, before that one; they find no object
  // and get the default handling.
  static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    auto* self = reinterpret_cast<SamplerWindow*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (!self) return FALSE;
    return pravel::AtBoundary("the sampler's window", pravel::boundary::DialogProcedure{dialog},
                              [&] { return self->Handle(dialog, message, wParam, lParam); });
  }

  INT_PTR Handle(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
      case WM_INITDIALOG:
        // Set before Initialize, because Item and the other helpers reach the controls through it.
        dialog_ = dialog;
        Initialize();
        return TRUE;
      case WM_COMMAND:
        switch (LOWORD(wParam)) {
          case IDOK: Start(); return TRUE;
          case IDCANCEL: running_ ? Cancel() : Close(); return TRUE;
          case kAddFiles: AddFiles(); return TRUE;
          case kRemoveFiles: RemoveFiles(); return TRUE;
          case kSampleSet: UseSampleSet(); return TRUE;
        }
        break;
      case WM_CLOSE:
        // The worker still uses this object and posts to this window, so a close during a run is
        // only noted here; RunEnded carries it out.
        if (running_) {
          closeWhenEnded_ = true;
          Cancel();
        } else {
          Close();
        }
        return TRUE;
      case kTypeStarted: TypeStarted(static_cast<size_t>(wParam)); return TRUE;
      case kTypeMeasured: TypeMeasured(static_cast<size_t>(wParam)); return TRUE;
      case kRunEnded: RunEnded(); return TRUE;
    }
    return FALSE;
  }

  HWND Item(WORD id) const { return GetDlgItem(dialog_, id); }

  // MapDialogRect converts the rectangle in place by the dialog's font: with a base width of 8
  // pixels, 45 units become 45 * 8 / 4 = 90 pixels.
  int DialogUnitsToPixels(int units) const {
    RECT r{0, 0, units, 0};
    MapDialogRect(dialog_, &r);
    return r.right;
  }

  void Initialize() {
    SetDlgItemTextA(dialog_, kEnginePath, setup_.enginePath.c_str());
    HWND results = Item(kResults);
    SendMessageA(results, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    // Widths are in dialog units; together they take 290 of the list's 296, which leaves room for
    // the border.
    const std::pair<const char*, int> columns[] = {
        {"Type", 45}, {"Archive size", 75}, {"Ratio", 40}, {"Time", 45}, {"Best", 85}};
    int index = 0;
    for (const auto& [title, width] : columns) {
      LVCOLUMNA column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM | LVCF_FMT;
      column.fmt = index == 0 || index == 4 ? LVCFMT_LEFT : LVCFMT_RIGHT;
      column.cx = DialogUnitsToPixels(width);
      column.pszText = const_cast<char*>(title);
      column.iSubItem = index;
      SendMessageA(results, LVM_INSERTCOLUMNA, static_cast<WPARAM>(index++), reinterpret_cast<LPARAM>(&column));
    }
    if (setup_.files.empty()) {
      UseSampleSet();
    } else {
      SetFiles(setup_.files);
    }
    SetStatus("Press Start to compress the files with " + JoinTypes(setup_.types) + ".");
  }

  void Message(const std::string& text, UINT icon) const {
    MessageBoxA(dialog_, text.c_str(), kMessageCaption, MB_OK | icon);
  }

  void SetStatus(const std::string& text) const { SetDlgItemTextA(dialog_, kStatus, text.c_str()); }

  // Empties files_ and the list box together, so that both start again from the same state.
  void SetFiles(const std::vector<std::string>& files) {
    files_.clear();
    SendDlgItemMessageA(dialog_, kFileList, LB_RESETCONTENT, 0, 0);
    AppendFiles(files);
  }

  // Adds to files_ and the list box in step, because RemoveFiles uses a row's index for both. A
  // path already present is skipped; the comparison is exact, so another spelling or letter case
  // counts as another file.
  void AppendFiles(const std::vector<std::string>& files) {
    HWND list = Item(kFileList);
    for (const std::string& file : files) {
      if (std::find(files_.begin(), files_.end(), file) != files_.end()) continue;
      files_.push_back(file);
      SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(file.c_str()));
    }
    // Wide enough to scroll to the end of the longest path.
    int widest = 0;
    {
      pravel::WindowDc dc(list);
      // A new device context has the system font, so the list's own font is selected for
      // measuring. It is declared after the context and therefore deselected before the context is
      // released.
      pravel::SelectedObject font(dc.Get(), reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0)));
      for (const std::string& file : files_) {
        SIZE size{};
        GetTextExtentPoint32A(dc.Get(), file.c_str(), static_cast<int>(file.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
      }
    }
    SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 8), 0);
    ShowFileSummary();
  }

  // When CollectFiles throws, nothing has been appended yet, so the text goes from "3 files"
  // straight to the note about missing ones.
  void ShowFileSummary() const {
    std::string text = std::to_string(files_.size()) + (files_.size() == 1 ? " file" : " files");
    try {
      text += ", " + GroupedNumber(CollectFiles(files_).totalBytes) + " bytes";
    } catch (const std::runtime_error&) {
      text += " (not all of them can be found)";
    }
    SetDlgItemTextA(dialog_, kFileSummary, text.c_str());
  }

  void UseSampleSet() {
    try {
      SetFiles(WriteSampleSet(setup_.workFolder + kSampleSetFolder));
    } catch (const std::runtime_error& e) {
      Message(e.what(), MB_ICONERROR);
    }
  }

  void AddFiles() {
    // Zero-filled, since a first character other than zero would be taken as the initial file
    // name.
    std::vector<char> names(64 * 1024, '\0');
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = dialog_;
    ofn.lpstrFilter = "All files (*.*)\0*.*\0";
    ofn.lpstrFile = names.data();
    ofn.nMaxFile = static_cast<DWORD>(names.size());
    ofn.lpstrTitle = "Add Files to Compress";
    ofn.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                OFN_NOCHANGEDIR;
    if (!GetOpenFileNameA(&ofn)) {
      if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL)
        Message("Too many files were chosen at once; please add them in smaller groups.", MB_ICONWARNING);
      return;
    }
    // One full path, or the folder followed by the names chosen in it.
    std::vector<std::string> parts;
    // Each string ends in a zero and an empty one ends the list: "C:\In", "a.txt", "b.txt" gives
    // three parts, and below C:\In\a.txt and C:\In\b.txt.
    for (const char* p = names.data(); *p; p += std::strlen(p) + 1) parts.emplace_back(p);
    if (parts.size() == 1) {
      AppendFiles(parts);
      return;
    }
    const std::string folder = pravel::AppendBackslash(parts[0]);
    std::vector<std::string> files;
    for (size_t i = 1; i < parts.size(); ++i) files.push_back(folder + parts[i]);
    AppendFiles(files);
  }

  void RemoveFiles() {
    HWND list = Item(kFileList);
    const LRESULT count = SendMessageA(list, LB_GETSELCOUNT, 0, 0);
    if (count <= 0) return;
    std::vector<int> selected(static_cast<size_t>(count));
    SendMessageA(list, LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(selected.data()));
    // Sorting through reverse iterators puts the highest index first. With rows 1 and 3 selected,
    // 3 goes before 1; the other way round, the old row 3 would have moved to 2.
    std::sort(selected.rbegin(), selected.rend());
    for (int index : selected) {
      SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
      files_.erase(files_.begin() + index);
    }
    ShowFileSummary();
  }

  // Focus and the default button move along with the state, because the button just pressed may
  // now be disabled and would leave the keyboard without a target. The IDCANCEL button is enabled
  // each time, as Cancel disables it.
  void SetRunning(bool running) {
    running_ = running;
    for (WORD id : {kAddFiles, kRemoveFiles, kSampleSet, static_cast<WORD>(IDOK)}) EnableWindow(Item(id), !running);
    EnableWindow(Item(IDCANCEL), TRUE);
    SetDlgItemTextA(dialog_, IDCANCEL, running ? "Cancel" : "Close");
    SendMessageA(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(running ? IDCANCEL : IDOK)), TRUE);
    SendMessageA(dialog_, DM_SETDEFID, running ? IDCANCEL : IDOK, 0);
  }

  void Start() {
    if (running_) return;
    if (files_.empty()) {
      Message("Choose at least one file to compress, or take the sample set.", MB_ICONINFORMATION);
      return;
    }
    SampleFiles files;
    try {
      files = CollectFiles(files_);
    } catch (const std::runtime_error& e) {
      Message(e.what(), MB_ICONWARNING);
      return;
    }
    originalBytes_ = files.totalBytes;
    // No lock is needed: RunEnded has joined any earlier worker and the next one does not exist
    // yet.
    results_.clear();
    SendDlgItemMessageA(dialog_, kResults, LVM_DELETEALLITEMS, 0, 0);
    SendDlgItemMessageA(dialog_, kProgress, PBM_SETRANGE32, 0, static_cast<LPARAM>(setup_.types.size()));
    SendDlgItemMessageA(dialog_, kProgress, PBM_SETPOS, 0, 0);
    // Cleared before the thread starts, or a flag left from the last run would stop it at once.
    cancel_ = false;
    SetRunning(true);
    SetStatus("Starting...");
    // The worker owns its copy of the collected files, so it never reads files_.
    worker_ = std::thread([this, files = std::move(files)] { Work(files); });
  }

  void Cancel() {
    cancel_ = true;
    EnableWindow(Item(IDCANCEL), FALSE);
    SetStatus("Cancelling: the archive in hand is finished first...");
  }

  void Close() { EndDialog(dialog_, IDCANCEL); }

  // The worker thread: it talks to the window only by posting.
  void Work(const SampleFiles& files) noexcept {
    try {
      // The flag is read only between types; a sample under way runs to its end and its result is
      // kept.
      for (size_t i = 0; i < setup_.types.size() && !cancel_; ++i) {
        PostMessageA(dialog_, kTypeStarted, i, 0);
        SampleResult result = SampleType(setup_.engine, setup_.types[i], files, setup_.workFolder);
        {
          std::lock_guard lock(mutex_);
          results_.push_back(std::move(result));
        }
        PostMessageA(dialog_, kTypeMeasured, i, 0);
      }
    } catch (...) {
      // Nothing may leave a noexcept function. Setting the flag makes RunEnded report the run as
      // cancelled, with the number of types measured so far.
      cancel_ = true;
    }
    PostMessageA(dialog_, kRunEnded, 0, 0);
  }

  void TypeStarted(size_t index) {
    // A start message may still be queued when the user cancels, and it must not replace the
    // cancelling text.
    if (cancel_) return;
    SetStatus("Compressing with " + setup_.types[index] + " (" + std::to_string(index + 1) + " of " +
              std::to_string(setup_.types.size()) + ")...");
  }

  // The worker adds one result per type in order, so the index serves as type, result and table
  // row alike. The result is copied under the lock, because the worker may be appending the next
  // one.
  void TypeMeasured(size_t index) {
    SampleResult result;
    {
      std::lock_guard lock(mutex_);
      result = results_.at(index);
    }
    HWND list = Item(kResults);
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(index);
    item.pszText = result.type.data();
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    SetCell(static_cast<int>(index), 1, SizeText(result));
    SetCell(static_cast<int>(index), 2, RatioText(result, originalBytes_));
    SetCell(static_cast<int>(index), 3, result.made ? TimeText(result) : std::string());
    // The range is the number of types: with three of them, index 0 moves the bar to 1 and index 2
    // fills it.
    SendDlgItemMessageA(dialog_, kProgress, PBM_SETPOS, index + 1, 0);
  }

  // Takes the text by value because the list-view structure wants a pointer to writable
  // characters.
  void SetCell(int row, int column, std::string text) const {
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text.data();
    SendDlgItemMessageA(dialog_, kResults, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  }

  void RunEnded() {
    // The worker posts this message as its last act, so the join hardly waits. It also makes the
    // thread object ready for the next Start.
    worker_.join();
    const bool cancelled = cancel_;
    std::vector<SampleResult> results;
    {
      std::lock_guard lock(mutex_);
      results = results_;
    }
    SetRunning(false);
    if (closeWhenEnded_) {
      Close();
      return;
    }
    // A cancel during the second of three types gives "Cancelled after 2 of 3". No best is marked,
    // as the comparison would not cover all types.
    if (cancelled) {
      SetStatus("Cancelled after " + std::to_string(results.size()) + " of " + std::to_string(setup_.types.size()) +
                " archive types.");
      return;
    }
    // The marks go into the local copy only; results_ stays as measured.
    MarkBest(results);
    std::string fastest, smallest;
    for (size_t i = 0; i < results.size(); ++i) {
      SetCell(static_cast<int>(i), 4, BestText(results[i]));
      if (results[i].bestSpeed) fastest = results[i].type;
      if (results[i].bestCompression) smallest = results[i].type;
    }
    if (fastest.empty()) {
      SetStatus("The engine made no archive of any type.");
    } else {
      SetStatus("Done. Best speed: " + fastest + ". Best compression: " + smallest + ".");
    }
  }

  const SamplerSetup& setup_;
  HWND dialog_ = nullptr;
  std::vector<std::string> files_;
  uint64_t originalBytes_ = 0;
  std::thread worker_;
  // Set by the window thread to stop a run and by the worker when it fails; both threads read it.
  std::atomic<bool> cancel_{false};
  // Stays true while a cancel is pending, until RunEnded. Only the window thread uses it.
  bool running_ = false;
  bool closeWhenEnded_ = false;
  std::mutex mutex_;
  std::vector<SampleResult> results_;  // the worker appends, under mutex_
};

}  // namespace

void ShowSamplerWindow(const SamplerSetup& setup) {
  // The list view and progress bar classes must be registered before the dialog is created, or its
  // creation fails.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  SamplerWindow window(setup);
  window.Show();
}

}  // namespace ostrel::sampler
