#pragma once
// Keys typed as a user types them: into the stand-in's options dialog, with
// the dialog's own message loop run in between, or into any window.
#include <windows.h>

#include <initializer_list>
#include <string_view>

#include "standin/options_dialog.h"

namespace pravel::test {

// The dialog's message loop, for a moment.
void PumpDialog(standin::OptionsDialog& dialog);

// Keys pressed together, then let go in reverse order, into the input queue.
void SendKeys(std::initializer_list<WORD> keys);

// Each character as its key on the keyboard's layout, with Shift where the
// layout needs it, into the input queue.
void SendText(std::string_view text);

// The keys sent, then the dialog's loop for a moment.
void PressKeys(standin::OptionsDialog& dialog, std::initializer_list<WORD> keys);

}  // namespace pravel::test
