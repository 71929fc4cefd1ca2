#pragma once
// The lines this process writes with OutputDebugString while one is alive:
// the traces a boundary writes when it swallows a failure.
#include <windows.h>

#include <string>
#include <vector>

namespace pravel::test {

class DebugOutput {
 public:
  DebugOutput();
  ~DebugOutput();
  DebugOutput(const DebugOutput&) = delete;
  DebugOutput& operator=(const DebugOutput&) = delete;

  std::vector<std::string> Lines() const;

 private:
  void* handler_;
};

}  // namespace pravel::test
