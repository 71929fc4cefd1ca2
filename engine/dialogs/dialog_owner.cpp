/*
 * Picks a modal dialog's owner by comparing the foreground window's process with the current one.
 */
#include "engine/dialogs/dialog_owner.h"

namespace ostrel {

HWND DialogOwner() {
  HWND foreground = GetForegroundWindow();
  if (!foreground) return nullptr;
  DWORD process = 0;
  GetWindowThreadProcessId(foreground, &process);
  return process == GetCurrentProcessId() ? foreground : nullptr;
}

}  // namespace ostrel
