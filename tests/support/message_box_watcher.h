#pragma once
// Answers the message boxes a test provokes: a background thread finds each
// dialog with the given caption, records its text and presses its default
// button (OK), as a user would.
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pravel::test {

class MessageBoxWatcher {
 public:
  explicit MessageBoxWatcher(std::string caption);
  ~MessageBoxWatcher();
  MessageBoxWatcher(const MessageBoxWatcher&) = delete;
  MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

  struct Box {
    std::string text;
    HWND owner;
  };
  // The boxes answered so far, in order.
  std::vector<Box> Boxes() const;
  std::vector<std::string> Texts() const;

 private:
  void Run();

  std::string caption_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<Box> boxes_;
  std::thread thread_;
};

}  // namespace pravel::test
