/*
 * Polls for a visible dialog from the thread the constructor starts, until the destructor sets the
 * stop flag and joins. The mutex guards the list, which readers get as a copy.
 */
#include "tests/support/message_box_watcher.h"

namespace pravel::test {

// The thread is the last member declared, so the flag, the mutex and the list exist before Run
// uses them.
MessageBoxWatcher::MessageBoxWatcher(std::string caption)
    : caption_(std::move(caption)), thread_([this] { Run(); }) {}

MessageBoxWatcher::~MessageBoxWatcher() {
  stop_ = true;
  thread_.join();
}

std::vector<MessageBoxWatcher::Box> MessageBoxWatcher::Boxes() const {
  std::lock_guard lock(mutex_);
  return boxes_;
}

std::vector<std::string> MessageBoxWatcher::Texts() const {
  std::vector<std::string> texts;
  for (const Box& box : Boxes()) texts.push_back(box.text);
  return texts;
}

void MessageBoxWatcher::Run() {
  while (!stop_) {
    HWND box = FindWindowA("#32770", caption_.c_str());
    if (box && IsWindowVisible(box)) {
      char text[2048] = {};
      GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
      {
        std::lock_guard lock(mutex_);
        boxes_.push_back({text, GetWindow(box, GW_OWNER)});
      }
      // Wait for the box to go, so that one box is never counted twice.
      PostMessageA(box, WM_COMMAND, IDOK, 0);
      // Waits at most about 5 seconds: 500 rounds of 10 ms.
      for (int i = 0; i < 500 && IsWindow(box); ++i) Sleep(10);
    }
    Sleep(10);
  }
}

}  // namespace pravel::test
