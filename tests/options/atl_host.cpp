/*
 * Loads atl.dll at run time and hosts a control in its AtlAxWin window; Loaded() must hold before
 * Init() is called, and the class must be registered before Host() can create a window of it.
 */
#include "tests/options/atl_host.h"

namespace pravel::test {

AtlHostWindow::AtlHostWindow() : atl(LoadLibraryA("atl.dll")) {
  if (!atl) return;
  init = reinterpret_cast<AtlAxWinInitFn>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxWinInit")));
  getControl = reinterpret_cast<AtlAxGetControlFn>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxGetControl")));
}

bool AtlHostWindow::Init() {
  if (init()) return true;
  WNDCLASSEXW registered{sizeof registered};
  // A FALSE from the export still counts as success if the class is already there.
  return GetClassInfoExW(atl, L"AtlAxWin", &registered) || GetClassInfoExW(nullptr, L"AtlAxWin", &registered);
}

HWND AtlHostWindow::Host(const wchar_t* progId) {
  top = CreateWindowExA(0, "Static", "ATL host", WS_POPUP | WS_VISIBLE, 0, 0, 500, 450, nullptr, nullptr, nullptr,
                        nullptr);
  return CreateWindowExW(0, L"AtlAxWin", progId, WS_CHILD | WS_VISIBLE, 10, 10, 411, 376, top, nullptr, nullptr,
                         nullptr);
}

void AtlHostWindow::Close() {
  if (top) DestroyWindow(top);
  top = nullptr;
}

}  // namespace pravel::test
