#pragma once
// Drives windows of this or another process as a user would: waits for a
// window by its caption, reads the texts of its controls, presses buttons and
// keys. Modal dialogs run on the test's thread, so the driving happens on a
// thread of its own (WhenShown).
#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace pravel::test {

// The first visible top-level window with this caption, waiting up to
// `timeoutMs`; null when none comes.
HWND WaitForWindow(const std::string& caption, int timeoutMs = 10000);
// Waits until `condition` holds, up to `timeoutMs`; whether it did.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

std::string WindowText(HWND window);
std::string ItemText(HWND dialog, int id);
// The class name, "Static", "Button", "ComboBox"...
std::string ClassOf(HWND window);
// The visible child controls of a dialog, in z-order (its tab order).
std::vector<HWND> Children(HWND dialog);
// The control that has the keyboard focus in the thread that owns `window`.
HWND FocusIn(HWND window);
// A key pressed and released on the focused control, through the dialog's
// own message loop, so that dialog keys (Tab, Enter, Esc) act as typed.
void PressKey(HWND window, WPARAM key);
// A click on a dialog's button, as its parent receives it.
void Click(HWND dialog, int id);

// Runs `act` on a thread of its own once a window with the caption shows;
// `act` ends by closing the window, or it is closed 5 seconds later.
class WhenShown {
 public:
  WhenShown(std::string caption, std::function<void(HWND)> act, int timeoutMs = 10000);
  ~WhenShown();
  WhenShown(const WhenShown&) = delete;
  WhenShown& operator=(const WhenShown&) = delete;
  // Waits for the thread; whether the window showed.
  bool Shown();

 private:
  bool shown_ = false;
  std::thread thread_;
};

}  // namespace pravel::test
