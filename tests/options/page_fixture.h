#pragma once
// Shared pieces of the options page's tests: the recording engine beside the
// program, the settings key as a test sets it up, and a page control created
// as the class factory creates it, with its form.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "fPropetyPage.h"
#include "win/com_ptr.h"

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

// A fresh settings key holding the given values; null leaves a value out.
void SetSettings(const char* archiveType, const char* note, DWORD type = REG_SZ);
std::optional<std::string> StoredArchiveType();
std::optional<std::string> StoredNote();
// The registry type of a settings value, REG_NONE when it is missing.
DWORD StoredType(const char* name);

// Dispatches the thread's pending messages, for at least `ms` milliseconds.
void PumpMessages(int ms = 0);
// The text of a window.
std::string TextOf(HWND window);
// A window's rectangle in its parent's client coordinates.
RECT RectInParent(HWND window);

class Page {
 public:
  // Raises what the creation raises.
  explicit Page();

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

}  // namespace pravel::test
