#pragma once
#include <windows.h>

namespace ostrel {

// The owner of the engine's modal dialogs: the foreground window, when it
// belongs to this process. A window of another program is never disabled
// under our dialog, or it would stay disabled if this process ended first.
HWND DialogOwner();

}  // namespace ostrel
