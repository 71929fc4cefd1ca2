#pragma once
// Shared pieces of the options page's tests: the recording engine beside the
// program, the settings key as a test sets it up, and a page control created
// as the class factory creates it, with its form.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "options/fPropetyPage.h"
#include "options/fRulesPage.h"
#include "shared/win/com_ptr.h"

namespace pravel::test {

namespace fake_engine {
// The list GetCompressibleArchives hands out; null: it returns a null pointer.
void Offer(const char* archives);
// The dialog calls recorded since the last Reset, one "|"-separated line each.
std::vector<std::string> Calls();
void Reset();
// The file of the OstrelAPI.dll this program has loaded.
std::string LoadedFrom();
}  // namespace fake_engine

// The controls of the two pages, as their class factories create them from
// the table of pages.
HRESULT CreateToolsOptionsPage(IUnknown* outer, REFIID iid, void** object);
HRESULT CreateRulesPage(IUnknown* outer, REFIID iid, void** object);

// Settings in no layer but the user's own key, which holds the given values;
// null leaves a value out.
void SetSettings(const char* archiveType, const char* note, DWORD type = REG_SZ);
// The values in the user's own key, where the pages store them.
std::optional<std::string> StoredArchiveType();
std::optional<std::string> StoredNote();
// The registry type of a value in the user's own key, REG_NONE when it is missing.
DWORD StoredType(const char* name);

// Dispatches the thread's pending messages, for at least `ms` milliseconds.
void PumpMessages(int ms = 0);
// The text of a window.
std::string TextOf(HWND window);
// A window's rectangle in its parent's client coordinates.
RECT RectInParent(HWND window);
// The screen's DPI setting, and pixels at 96 DPI scaled to it.
int Dpi();
int Scaled(int pixels);

class Page {
 public:
  // Raises what the creation raises.
  explicit Page();
  // The page whose form window a container holds.
  explicit Page(HWND formWindow);

  ComPtr<IUnknown> control;
  HWND window = nullptr;
  TToolsOptionsPage* form = nullptr;

  HWND operator[](const char* name) const { return form->Control(name); }
  // The form's child window with that text, or null.
  HWND Find(const std::string& text) const;
  std::vector<std::string> Items() const;
  int SelectedIndex() const;
  std::string SelectedText() const;
  bool NoteChecked() const;
  // As the user does: a new selection in the list, a click on a button.
  void Choose(int index) const;
  void Click(const char* name) const;
};

// The "Pravel Rules" page, created as its class factory creates it.
class RulesPageUnderTest {
 public:
  explicit RulesPageUnderTest();
  explicit RulesPageUnderTest(HWND formWindow);

  ComPtr<IUnknown> control;
  HWND window = nullptr;
  TRulesPage* form = nullptr;

  HWND operator[](const char* name) const { return form->Control(name); }
  // The types of the check list in its order, and those ticked.
  std::vector<std::string> Types() const;
  std::vector<std::string> Ticked() const;
  // As the user does: text typed into a field, an arrow key in a number
  // field, a field left for another control (as the field tells its page),
  // a tick set or cleared, a click on a button.
  void Type(const char* name, const std::string& text) const;
  void Arrow(const char* name, bool up) const;
  void Leave(const char* name) const;
  void Tick(const std::string& type, bool ticked) const;
  void Click(const char* name) const;
};

// The rules as the user's own key holds them; nothing when missing.
std::optional<std::string> StoredRule(const char* name);
// A value as the machine's default key holds it; nothing when missing.
std::optional<std::string> MachineValue(const char* name);

}  // namespace pravel::test
