/*
 * Finds windows by polling, reads them with plain Win32 calls and steers them by posted messages.
 * WaitUntil is the one polling loop, shared by WaitForWindow and WhenShown. The thread of
 * WhenShown writes shown_, and Shown() joins that thread before it reads the flag, so the two
 * never race.
 */
#include "tests/dialogs/window_driver.h"

namespace pravel::test {

HWND WaitForWindow(const std::string& caption, int timeoutMs) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        found = FindWindowA(nullptr, caption.c_str());
        return found && IsWindowVisible(found);
      },
      timeoutMs);
  // Looks once more, since the window may have closed or been hidden after the last poll.
  return found && IsWindowVisible(found) ? found : nullptr;
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  // Counts the sleeps only, not the time the condition takes. The check comes first, so a timeout
  // of 0 still tests once, and 25 tests at 0, 10, 20 and 30.
  for (int waited = 0;; waited += 10) {
    if (condition()) return true;
    if (waited >= timeoutMs) return false;
    Sleep(10);
  }
}

std::string WindowText(HWND window) {
  char text[4096] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

std::string ItemText(HWND dialog, int id) {
  char text[4096] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

std::string ClassOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::vector<HWND> Children(HWND dialog) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (IsWindowVisible(child)) children.push_back(child);
  return children;
}

HWND FocusIn(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  return info.hwndFocus;
}

void PressKey(HWND window, WPARAM key) {
  HWND focus = FocusIn(window);
  HWND target = focus ? focus : window;
  PostMessageA(target, WM_KEYDOWN, key, 1);
  PostMessageA(target, WM_KEYUP, key, 0xC0000001);
}

void Click(HWND dialog, int id) {
  // Posted, not sent: the call returns before the dialog handles the click, so WhenShown can go on
  // to watch the window close.
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

WhenShown::WhenShown(std::string caption, std::function<void(HWND)> act, int timeoutMs)
    : thread_([this, caption = std::move(caption), act = std::move(act), timeoutMs] {
        if (HWND window = WaitForWindow(caption, timeoutMs)) {
          shown_ = true;
          act(window);
          // A failed step must not leave a modal window that blocks the test for ever.
          if (!WaitUntil([&] { return !IsWindow(window); }, 5000)) PostMessageA(window, WM_CLOSE, 0, 0);
        }
      }) {}

WhenShown::~WhenShown() {
  if (thread_.joinable()) thread_.join();
}

bool WhenShown::Shown() {
  if (thread_.joinable()) thread_.join();
  return shown_;
}

}  // namespace pravel::test
