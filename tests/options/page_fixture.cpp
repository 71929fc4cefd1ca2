/*
 * Drives the option pages from outside, as a host and a user would. Pages are created through the
 * table that OptionsPages returns, then operated and read with window messages to their controls.
 * Page and RulesPageUnderTest either create a control and hold it, or attach to a form window that
 * already exists, in which case its owner must keep it alive. The registry helpers arrange and
 * read the settings that the pages work on, and the fake_engine functions reach the engine DLL
 * loaded in this process.
 */
#include "tests/options/page_fixture.h"

#include <commctrl.h>

#include <stdexcept>

#include "PvOutlook_TLB.h"
#include "options/page_control.h"
#include "shared/settings.h"
#include "shared/win/com_error.h"
#include "shared/win/this_module.h"
#include "tests/support/registry_util.h"

namespace pravel::test {

namespace fake_engine {

// The list travels in the process environment, so it can be set whether or not the engine DLL is
// loaded yet.
void Offer(const char* archives) { SetEnvironmentVariableA("PRAVEL_FAKE_ARCHIVES", archives); }

// Looks the function up in the DLL already loaded and doesn't load it. F must carry the right
// signature and calling convention, as the casts check neither. A missing export gives null.
template <class F>
F Export(const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("OstrelAPI.dll"), name)));
}

// Throws without the recording engine, since an empty list would pass for an engine that was not
// called.
std::vector<std::string> Calls() {
  auto calls = Export<const char*(__stdcall*)()>("FakeEngineCalls");
  if (!calls) throw std::runtime_error("the recording engine is not loaded");
  std::vector<std::string> lines;
  std::string all = calls();
  // Every call ends in a newline: "A\nB\n" gives "A" and "B", and the search from position 4 finds
  // nothing and ends the loop.
  for (size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(all.substr(start, end - start));
  return lines;
}

// Does nothing when the loaded engine has no such export, unlike Calls, which throws.
void Reset() {
  if (auto reset = Export<void(__stdcall*)()>("FakeEngineReset")) reset();
}

std::string LoadedFrom() { return ModuleFileName(GetModuleHandleA("OstrelAPI.dll")); }

}  // namespace fake_engine

namespace {

// A class missing from the table is a mistake in the test, so it throws instead of returning an
// HRESULT that could be taken for the page's own.
HRESULT CreatePage(REFCLSID clsid, IUnknown* outer, REFIID iid, void** object) {
  for (const PageClass& page : OptionsPages())
    if (IsEqualCLSID(*page.clsid, clsid)) return CreatePageControl(page, outer, iid, object);
  throw std::runtime_error("no such page in the table");
}

}  // namespace

HRESULT CreateToolsOptionsPage(IUnknown* outer, REFIID iid, void** object) {
  return CreatePage(CLSID_ToolsOptionsPage, outer, iid, object);
}

HRESULT CreateRulesPage(IUnknown* outer, REFIID iid, void** object) {
  return CreatePage(CLSID_RulesPage, outer, iid, object);
}

// Deletes what was stored first, then creates the key even if both values are null. A null
// argument thus means that the value is absent, not that an earlier one stays.
void SetSettings(const char* archiveType, const char* note, DWORD type) {
  DeleteSettings();
  HKEY key;
  RegCreateKeyExA(HKEY_CURRENT_USER, settings::kKeyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
  RegCloseKey(key);
  if (archiveType) SetString(HKEY_CURRENT_USER, settings::kKeyPath, settings::kArchiveTypeValue, archiveType, type);
  if (note) SetString(HKEY_CURRENT_USER, settings::kKeyPath, settings::kNoteValue, note, type);
}

std::optional<std::string> StoredArchiveType() {
  return GetString(HKEY_CURRENT_USER, settings::kKeyPath, settings::kArchiveTypeValue);
}

std::optional<std::string> StoredNote() { return GetString(HKEY_CURRENT_USER, settings::kKeyPath, settings::kNoteValue); }

// REG_NONE also stands for a missing key or value. Only the type is queried, so no data buffer is
// needed.
DWORD StoredType(const char* name) {
  DWORD type = REG_NONE;
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, settings::kKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return REG_NONE;
  if (RegQueryValueExA(key, name, nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS) type = REG_NONE;
  RegCloseKey(key);
  return type;
}

// Runs at least one pass, so 0 handles just the messages already waiting. The signed difference
// survives the tick counter's wrap: until 0x10 and now 0xFFFFFFF0 give 32 ms left.
void PumpMessages(int ms) {
  const DWORD until = GetTickCount() + ms;
  do {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    if (ms) Sleep(5);
  } while (static_cast<LONG>(until - GetTickCount()) > 0);
}

std::string TextOf(HWND window) {
  char text[1024] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

RECT RectInParent(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  // Treats the rectangle as two points, converting both corners from screen to parent coordinates
  // in one call.
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

int Dpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// Converts from 96 dpi: 20 pixels at 120 dpi become 25.
int Scaled(int pixels) { return MulDiv(pixels, Dpi(), 96); }

Page::Page() {
  Check(CreateToolsOptionsPage(nullptr, IID_IUnknown, reinterpret_cast<void**>(control.Put())));
  auto ole = ComPtr<IOleWindow>::Query(control.Get());
  if (!ole || FAILED(ole->GetWindow(&window))) throw std::runtime_error("the control has no window");
  // The form belongs to the control, so this plain pointer is good as long as the control is held.
  form = TToolsOptionsPage::FromWindow(window);
  if (!form) throw std::runtime_error("the control's window is not a page");
}

Page::Page(HWND formWindow) : window(formWindow), form(TToolsOptionsPage::FromWindow(formWindow)) {
  if (!form) throw std::runtime_error("the window is not a page");
}

// Searches direct children only and compares the whole text, including the ampersand of an access
// key.
HWND Page::Find(const std::string& text) const {
  for (HWND w = GetWindow(window, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (TextOf(w) == text) return w;
  return nullptr;
}

std::vector<std::string> Page::Items() const {
  HWND list = (*this)["ArchiveTypes"];
  std::vector<std::string> items;
  LRESULT n = SendMessageA(list, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    // CB_GETLBTEXT takes no buffer size, so items must stay below 256 characters.
    char text[256] = {};
    SendMessageA(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}

int Page::SelectedIndex() const {
  return static_cast<int>(SendMessageA((*this)["ArchiveTypes"], CB_GETCURSEL, 0, 0));
}

std::string Page::SelectedText() const {
  int index = SelectedIndex();
  // With no selection the index is CB_ERR, -1, which gives an empty text.
  return index < 0 ? std::string() : Items().at(index);
}

bool Page::NoteChecked() const { return SendMessageA((*this)["Note"], BM_GETCHECK, 0, 0) == BST_CHECKED; }

void Page::Choose(int index) const {
  HWND list = (*this)["ArchiveTypes"];
  SendMessageA(list, CB_SETCURSEL, index, 0);
  // CB_SETCURSEL doesn't notify the parent, so the message a user's choice would cause is sent by
  // hand; without it the page would not learn of the change.
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// Returns only after the page has handled the click, so a modal dialog it opens has to be closed
// from elsewhere.
void Page::Click(const char* name) const { SendMessageA((*this)[name], BM_CLICK, 0, 0); }

RulesPageUnderTest::RulesPageUnderTest() {
  Check(CreateRulesPage(nullptr, IID_IUnknown, reinterpret_cast<void**>(control.Put())));
  auto ole = ComPtr<IOleWindow>::Query(control.Get());
  if (!ole || FAILED(ole->GetWindow(&window))) throw std::runtime_error("the control has no window");
  form = TRulesPage::FromWindow(window);
  if (!form) throw std::runtime_error("the control's window is not the rules page");
}

RulesPageUnderTest::RulesPageUnderTest(HWND formWindow) : window(formWindow), form(TRulesPage::FromWindow(formWindow)) {
  if (!form) throw std::runtime_error("the window is not the rules page");
}

std::vector<std::string> RulesPageUnderTest::Types() const {
  HWND list = (*this)["NeverTypes"];
  std::vector<std::string> types;
  const int n = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char text[64] = {};
    LVITEMA item{};
    item.pszText = text;
    // Longer texts are cut to 63 characters and the terminator.
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item));
    types.push_back(text);
  }
  return types;
}

std::vector<std::string> RulesPageUnderTest::Ticked() const {
  HWND list = (*this)["NeverTypes"];
  std::vector<std::string> ticked;
  const std::vector<std::string> types = Types();
  // A list view keeps its check box as a state image: 1 is unticked, 2 ticked.
  for (int i = 0; i < static_cast<int>(types.size()); ++i)
    if ((SendMessageA(list, LVM_GETITEMSTATE, i, LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK) ==
        INDEXTOSTATEIMAGEMASK(2))
      ticked.push_back(types[i]);
  return ticked;
}

// Replaces the whole text without moving the focus; Leave sends the notification for that.
void RulesPageUnderTest::Type(const char* name, const std::string& text) const {
  SetWindowTextA((*this)[name], text.c_str());
}

void RulesPageUnderTest::Arrow(const char* name, bool up) const {
  HWND edit = (*this)[name];
  SendMessageA(edit, WM_KEYDOWN, up ? VK_UP : VK_DOWN, 1);
  // The bits of a real release: repeat count 1, key previously down, key now going up.
  SendMessageA(edit, WM_KEYUP, up ? VK_UP : VK_DOWN, 0xC0000001);
}

void RulesPageUnderTest::Leave(const char* name) const {
  HWND field = (*this)[name];
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(field), EN_KILLFOCUS), reinterpret_cast<LPARAM>(field));
}

void RulesPageUnderTest::Tick(const std::string& type, bool ticked) const {
  const std::vector<std::string> types = Types();
  for (int i = 0; i < static_cast<int>(types.size()); ++i) {
    if (types[i] != type) continue;
    LVITEMA item{};
    item.stateMask = LVIS_STATEIMAGEMASK;
    // Setting the state makes the list view notify its parent itself, so no message is added as in
    // Choose.
    item.state = INDEXTOSTATEIMAGEMASK(ticked ? 2 : 1);
    SendMessageA((*this)["NeverTypes"], LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&item));
    return;
  }
  throw std::runtime_error("no such type: " + type);
}

void RulesPageUnderTest::Click(const char* name) const { SendMessageA((*this)[name], BM_CLICK, 0, 0); }

std::optional<std::string> StoredRule(const char* name) { return GetString(HKEY_CURRENT_USER, settings::kKeyPath, name); }

// Reads the same key path as the user's settings, but under the machine's root.
std::optional<std::string> MachineValue(const char* name) {
  return GetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, name);
}

}  // namespace pravel::test
