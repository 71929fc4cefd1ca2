// The product at work, end to end: OstrelAddIn.dll registered with regsvr32,
// loaded by the stand-in from Outlook's add-in key through COM at start-up,
// the project's samples sent and received as a ZIP with the note, the type
// changed to TGZ on the "Pravel" page of the options dialog as a user
// changes it, the samples sent again and received as a TGZ, Outlook quit and
// the DLL unloaded, and the add-in unregistered, leaving no entry behind.
// The archives and the notes are checked afterwards by unzip and bsdtar
// (check_received.py).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "shared/list_files.h"
#include "shared/path.h"
#include "shared/send_rules.h"
#include "shared/settings.h"
#include "shared/statistics.h"
#include "shared/win/ansi.h"
#include "shared/win/handles.h"
#include "shared/win/text.h"
#include "standin/item_files.h"
#include "standin/mail_item.h"
#include "standin/options_dialog.h"
#include "standin/outlook.h"
#include "tests/dialogs/window_driver.h"
#include "tests/support/registry_util.h"
#include "tests/support/temp_dir.h"

namespace pravel::test {
namespace {

using standin::LoadedAddIn;
using standin::Outlook;
using Names = std::vector<std::string>;

constexpr char kAddInFile[] = "OstrelAddIn.dll";
constexpr char kProgId[] = "PvOutlook.Pravel";
constexpr char kPageProgId[] = "PvOutlook.ToolsOptionsPage";
constexpr char kRulesPageProgId[] = "PvOutlook.RulesPage";
constexpr char kAddInsKey[] = "Software\\Microsoft\\Office\\Outlook\\Addins";
constexpr char kAddInKey[] = "Software\\Microsoft\\Office\\Outlook\\Addins\\PvOutlook.Pravel";

// A folder CTest names by an environment variable, as a Unix path below drive Z:.
std::string FolderFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  std::string path = value ? value : "";
  std::replace(path.begin(), path.end(), '/', '\\');
  return AppendBackslash(path);
}

// The add-in as built, beside this program.
std::string AddInPath() {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  return ExtractFilePath(self) + kAddInFile;
}

std::string LongPath(const std::string& path) {
  char full[MAX_PATH] = {};
  DWORD n = GetLongPathNameA(path.c_str(), full, MAX_PATH);
  return LowerAscii(n && n < MAX_PATH ? full : path);
}

// Runs the system's regsvr32 silently; its exit code, or -1 when it does not end.
int Regsvr32(const std::string& arguments) {
  std::string command = "regsvr32.exe /s " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return -1;
  KernelHandle processHandle(process.hProcess);
  KernelHandle threadHandle(process.hThread);
  if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  return static_cast<int>(code);
}

// The add-in registered for the test's time; unregistered at the end even
// when the test stops early, so the prefix is left as it was.
class Registration {
 public:
  explicit Registration(std::string dll) : dll_(std::move(dll)) { registered_ = Regsvr32(Quoted()); }
  ~Registration() {
    if (registered_ == 0) Unregister();
  }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;

  int Result() const { return registered_; }
  int Unregister() {
    registered_ = -1;
    return Regsvr32("/u " + Quoted());
  }

 private:
  std::string Quoted() const { return "\"" + dll_ + "\""; }
  std::string dll_;
  int registered_ = -1;
};

// The archive type in the machine's default key, which registration writes,
// or in the user's own, which the page writes.
std::string StoredArchiveType(HKEY root) {
  return GetString(root, settings::kKeyPath, settings::kArchiveTypeValue).value_or("(none)");
}

Names FileNames(const standin::MailItem& item) {
  Names names;
  for (const auto& a : item.Attachments()) names.push_back(a.fileName);
  return names;
}

// The display names of the samples, as a user attaches them.
const Names kSampleNames{"Letter.rtf", "Präsentation.txt", "Quarterly figures.csv", "Site plan.png",
                         "logo.png", "Годовой отчёт.txt"};

// The samples as a user attaches them, sent through the stand-in; what the
// recipient receives is written to `received`.
ComPtr<standin::MailItem> SendSamples(Outlook& outlook, const std::string& samples, const std::string& received) {
  std::vector<std::string> files = standin::FilesIn(samples);
  ComPtr<standin::MailItem> item = standin::MailItem::FromFiles(files);
  EXPECT_EQ(item->DisplayNames(), kSampleNames);
  EXPECT_TRUE(outlook.App().Send(item.Get()));
  item->WriteReceived(received);
  return item;
}

struct Search {
  const std::string& windowClass;
  HWND found;
};

BOOL CALLBACK MatchClass(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  if (ClassOf(window) != search->windowClass || !IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

// The first visible window of the class anywhere below `parent`.
HWND FindDescendant(HWND parent, const std::string& windowClass) {
  Search search{windowClass, nullptr};
  EnumChildWindows(parent, MatchClass, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string ListText(HWND list, LRESULT index) {
  char text[256] = {};
  if (index >= 0 && SendMessageA(list, CB_GETLBTEXTLEN, index, 0) < LRESULT(sizeof text))
    SendMessageA(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
  return text;
}

// What a user saw in the options dialog, and how it ended.
struct Visit {
  bool shown = false;
  Names tabs;
  Names types;
  std::string selected;
  int result = 0;
  Names progIdsAdded;
  long pagesReferences = -1;
};

// Opens the options dialog as Outlook does and uses it as a user: looks at
// the tabs and at the archive types on the page, picks `type` in the list
// when one is given, and leaves with `button` (IDOK or IDCANCEL).
Visit UseOptionsDialog(Outlook& outlook, const char* type, int button) {
  Visit visit;
  standin::OptionsOpening opening = outlook.OpenOptions();
  for (const auto& page : opening.pages->Pages())
    visit.progIdsAdded.push_back(page.page.Get().vt == VT_BSTR ? WideToAnsi(page.page.Get().bstrVal) : "");
  visit.pagesReferences = opening.pages->References();
  {
    WhenShown user("Options", [&](HWND dialog) {
      visit.tabs = standin::TabTitles(dialog);
      if (HWND list = FindDescendant(dialog, "ComboBox")) {
        for (LRESULT i = 0; i < SendMessageA(list, CB_GETCOUNT, 0, 0); ++i) visit.types.push_back(ListText(list, i));
        visit.selected = ListText(list, SendMessageA(list, CB_GETCURSEL, 0, 0));
        if (type) {
          // The pick a user makes in the list: the selection moves and the
          // list tells the page, whose change handler runs.
          LRESULT index = SendMessageA(list, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(type));
          SendMessageA(list, CB_SETCURSEL, index, 0);
          SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(list));
        }
      }
      Click(dialog, button);
    });
    visit.result = opening.dialog->RunModal(nullptr);
    visit.shown = user.Shown();
  }
  return visit;
}

BOOL CALLBACK CollectClass(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<std::pair<std::string, std::vector<HWND>>*>(data);
  if (ClassOf(window) == search->first && IsWindowVisible(window)) search->second.push_back(window);
  return TRUE;
}

// Every visible window of the class below `parent`, in window order.
std::vector<HWND> Descendants(HWND parent, const std::string& windowClass) {
  std::pair<std::string, std::vector<HWND>> search{windowClass, {}};
  EnumChildWindows(parent, CollectClass, reinterpret_cast<LPARAM>(&search));
  return search.second;
}

// Opens the options dialog, turns to the "Pravel Rules" tab as a user clicks
// it, sets the minimum size and the ticks of the never list there, and
// leaves with OK. Returns whether the dialog showed with that tab.
bool SetRulesOnThePage(Outlook& outlook, const std::string& minSize, const std::vector<std::string>& ticked) {
  standin::OptionsOpening opening = outlook.OpenOptions();
  bool shown = false;
  {
    WhenShown user("Options", [&](HWND dialog) {
      HWND tabs = GetDlgItem(dialog, standin::OptionsDialog::kTabsId);
      if (standin::TabTitles(dialog) != Names{"Pravel", "Pravel Rules"}) return Click(dialog, IDCANCEL);
      TabCtrl_SetCurSel(tabs, 1);
      NMHDR change{tabs, static_cast<UINT_PTR>(standin::OptionsDialog::kTabsId), static_cast<UINT>(TCN_SELCHANGE)};
      SendMessageA(dialog, WM_NOTIFY, change.idFrom, reinterpret_cast<LPARAM>(&change));
      // The page's number fields, the field for more types and the recipients' field, in that order.
      const std::vector<HWND> edits = Descendants(dialog, "Edit");
      const std::vector<HWND> lists = Descendants(dialog, "SysListView32");
      if (edits.size() == 4 && lists.size() == 1) {
        shown = true;
        SendMessageA(edits[1], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(minSize.c_str()));
        const int n = static_cast<int>(SendMessageA(lists[0], LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
          char text[32] = {};
          LVITEMA item{};
          item.pszText = text;
          item.cchTextMax = sizeof text;
          SendMessageA(lists[0], LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item));
          const bool tick = std::find(ticked.begin(), ticked.end(), text) != ticked.end();
          item.stateMask = LVIS_STATEIMAGEMASK;
          item.state = INDEXTOSTATEIMAGEMASK(tick ? 2 : 1);
          SendMessageA(lists[0], LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&item));
        }
      }
      Click(dialog, IDOK);
    });
    opening.dialog->RunModal(nullptr);
  }
  return shown;
}

TEST(TheProductAtWork, RulesSetOnTheRulesPageDecideEachSendAndAreCounted) {
  const std::string samples = FolderFromEnvironment("PRAVEL_E2E_SAMPLES");
  const std::string received = FolderFromEnvironment("PRAVEL_E2E_RECEIVED");
  ASSERT_TRUE(FolderExists(samples)) << samples;
  CreateDirectoryA(received.c_str(), nullptr);
  // Registration leaves rules as they are: start from none.
  DeleteSettings();
  DeleteTree(HKEY_CURRENT_USER, statistics::kKeyPath);
  Registration registration(AddInPath());
  ASSERT_EQ(registration.Result(), 0);
  {
    Outlook outlook;
    outlook.Start();
    ASSERT_EQ(outlook.AddIns().size(), 1u);
    ASSERT_EQ(outlook.AddIns()[0]->GetState(), LoadedAddIn::State::Connected);

    // Larger than the samples: the message goes as it came.
    ASSERT_TRUE(SetRulesOnThePage(outlook, "100000", {}));
    EXPECT_EQ(GetString(HKEY_CURRENT_USER, settings::kKeyPath, rules::kMinSizeValue), "100000");
    auto asItCame = SendSamples(outlook, samples, received + "rules_min_size");
    EXPECT_EQ(asItCame->DisplayNames(), kSampleNames);
    EXPECT_EQ(statistics::Read(), (statistics::Statistics{0, 1, 0, 0}));

    // No minimum, and pictures never compressed: the pictures stay beside the archive.
    ASSERT_TRUE(SetRulesOnThePage(outlook, "0", {"png"}));
    EXPECT_EQ(GetString(HKEY_CURRENT_USER, settings::kKeyPath, rules::kNeverValue), "png");
    auto compressed = SendSamples(outlook, samples, received + "rules_never");
    EXPECT_EQ(compressed->DisplayNames(),
              (Names{"How to Extract the Attachments", "Compressed Attachments", "Site plan.png", "logo.png"}));
    const statistics::Statistics counted = statistics::Read();
    EXPECT_EQ(counted.compressed, 1u);
    EXPECT_EQ(counted.leftAsTheyCame, 1u);
    EXPECT_GT(counted.bytesMerged, counted.bytesSent);
    EXPECT_EQ(counted.bytesSent, compressed->Attachments()[1].content.size());

    asItCame.Reset();
    compressed.Reset();
    outlook.Quit();
  }
  ASSERT_EQ(registration.Unregister(), 0);
  DeleteTree(HKEY_CURRENT_USER, statistics::kKeyPath);
  DeleteSettings();
}

TEST(TheProductAtWork, RegisteredLoadedSentChangedOnThePageSentAgainUnloadedUnregistered) {
  const std::string samples = FolderFromEnvironment("PRAVEL_E2E_SAMPLES");
  const std::string received = FolderFromEnvironment("PRAVEL_E2E_RECEIVED");
  ASSERT_TRUE(FolderExists(samples)) << samples;
  RemoveTree(received);
  ASSERT_TRUE(CreateDirectoryA(received.c_str(), nullptr));
  const std::string dll = AddInPath();
  ASSERT_TRUE(FileExists(dll)) << dll;
  // The program reaches the add-in only through COM.
  ASSERT_EQ(GetModuleHandleA(kAddInFile), nullptr);

  DeleteSettings();
  Registration registration(dll);
  ASSERT_EQ(registration.Result(), 0);
  EXPECT_EQ(GetString(HKEY_LOCAL_MACHINE, kAddInKey, "FriendlyName"), "Pravel Outlook Add-In");
  const std::string pravelClsid = GetString(HKEY_CLASSES_ROOT, std::string(kProgId) + "\\Clsid", "").value_or("");
  const std::string pageClsid = GetString(HKEY_CLASSES_ROOT, std::string(kPageProgId) + "\\Clsid", "").value_or("");
  ASSERT_FALSE(pravelClsid.empty());
  const std::string rulesClsid =
      GetString(HKEY_CLASSES_ROOT, std::string(kRulesPageProgId) + "\\Clsid", "").value_or("");
  ASSERT_FALSE(pageClsid.empty());
  ASSERT_FALSE(rulesClsid.empty());
  EXPECT_EQ(StoredArchiveType(HKEY_LOCAL_MACHINE), "ZIP");

  {
    Outlook outlook;
    outlook.Start();
    ASSERT_EQ(outlook.AddIns().size(), 1u);
    const LoadedAddIn& addIn = *outlook.AddIns()[0];
    EXPECT_EQ(addIn.Entry().progId, kProgId);
    EXPECT_EQ(addIn.Entry().loadBehavior, 3u);
    ASSERT_EQ(addIn.GetState(), LoadedAddIn::State::Connected) << addIn.Problem();
    EXPECT_EQ(LongPath(addIn.ServerFile()), LongPath(dll));
    EXPECT_NE(GetModuleHandleA(kAddInFile), nullptr);
    EXPECT_EQ(outlook.App().Events().Connections(), 1u);

    // Sent as registration leaves the settings: a ZIP and the note.
    auto zip = SendSamples(outlook, samples, received + "zip");
    EXPECT_EQ(zip->DisplayNames(), (Names{"How to Extract the Attachments", "Compressed Attachments"}));
    EXPECT_EQ(FileNames(*zip.Get()), (Names{"attachment.html", "attachment.ZIP"}));

    // The type changed on the page; OK, like Cancel, stores nothing more.
    Visit change = UseOptionsDialog(outlook, "TGZ", IDOK);
    ASSERT_TRUE(change.shown);
    EXPECT_EQ(change.progIdsAdded, (Names{kPageProgId, kRulesPageProgId}));
    EXPECT_EQ(change.pagesReferences, 0);
    EXPECT_EQ(change.tabs, (Names{"Pravel", "Pravel Rules"}));
    EXPECT_EQ(change.types, (Names{"Don't compress", "ZIP", "TAR", "TGZ"}));
    EXPECT_EQ(change.selected, "ZIP");
    EXPECT_EQ(change.result, IDOK);
    EXPECT_EQ(StoredArchiveType(HKEY_CURRENT_USER), "TGZ");
    EXPECT_EQ(StoredArchiveType(HKEY_LOCAL_MACHINE), "ZIP");

    auto tgz = SendSamples(outlook, samples, received + "tgz");
    EXPECT_EQ(FileNames(*tgz.Get()), (Names{"attachment.html", "attachment.TGZ"}));

    // A new opening makes a new page, which reads the stored type.
    Visit look = UseOptionsDialog(outlook, nullptr, IDCANCEL);
    ASSERT_TRUE(look.shown);
    EXPECT_EQ(look.selected, "TGZ");
    EXPECT_EQ(look.result, IDCANCEL);

    zip.Reset();
    tgz.Reset();
    const standin::QuitReport report = outlook.Quit();
    ASSERT_EQ(report.servers.size(), 1u);
    EXPECT_EQ(report.servers[0].module, kAddInFile);
    EXPECT_FALSE(report.servers[0].stillLoaded);
    EXPECT_EQ(report.applicationReferences, 0);
    EXPECT_EQ(outlook.App().Events().Connections(), 0u);
    EXPECT_EQ(addIn.Instance().References(), 0);
  }
  // DllCanUnloadNow said yes, and COM let the DLL go.
  EXPECT_EQ(GetModuleHandleA(kAddInFile), nullptr);

  ASSERT_EQ(registration.Unregister(), 0);
  for (const std::string& key : {std::string(kProgId), std::string(kPageProgId), "CLSID\\" + pravelClsid,
                                 "CLSID\\" + pageClsid, std::string(kRulesPageProgId), "CLSID\\" + rulesClsid})
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, key)) << key;
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kAddInKey));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, settings::kKeyPath));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kAddInsKey));
  // The user's own choice stays, as the statistics do.
  EXPECT_EQ(StoredArchiveType(HKEY_CURRENT_USER), "TGZ");
  DeleteSettings();
}

}  // namespace
}  // namespace pravel::test
