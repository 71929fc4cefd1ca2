#pragma once
// Keys typed into the stand-in's options dialog, as a user types them, with
// the dialog's own message loop run in between.
#include <windows.h>

#include <initializer_list>

#include "options_dialog.h"

namespace pravel::test {

// The dialog's message loop, for a moment.
void PumpDialog(standin::OptionsDialog& dialog);

// Keys pressed together, then let go in reverse order; then the loop for a moment.
void PressKeys(standin::OptionsDialog& dialog, std::initializer_list<WORD> keys);

}  // namespace pravel::test
