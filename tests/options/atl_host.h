#pragma once
// Wine's ATL host, as containers other than Outlook host a control: a window
// of class AtlAxWin makes the control that its title names and activates it
// in place.
#include <windows.h>
#include <unknwn.h>

namespace pravel::test {

using AtlAxWinInitFn = BOOL(WINAPI*)();
using AtlAxGetControlFn = HRESULT(WINAPI*)(HWND, IUnknown**);

struct AtlHostWindow {
  AtlHostWindow();
  ~AtlHostWindow() { Close(); }
  AtlHostWindow(const AtlHostWindow&) = delete;
  AtlHostWindow& operator=(const AtlHostWindow&) = delete;
  bool Loaded() const { return init && getControl; }
  // Registers the host's window class, once per process: true once it is.
  bool Init();

  // A host window of the page's size for `progId`, in a top-level window of its own.
  HWND Host(const wchar_t* progId);
  // Destroys the windows: the host releases its control.
  void Close();

  HMODULE atl = nullptr;
  AtlAxWinInitFn init = nullptr;
  AtlAxGetControlFn getControl = nullptr;
  HWND top = nullptr;
};

}  // namespace pravel::test
