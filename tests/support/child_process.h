#pragma once
// Runs a program of the build as a user or a script would, and collects what
// it tells: its exit code and its standard error output.
#include <map>
#include <string>

namespace pravel::test {

struct ChildResult {
  unsigned long exitCode = 0;
  std::string standardError;
};

// `commandLine` as CreateProcess takes it. `environment` replaces or adds
// those variables in the child's copy of this process's environment.
ChildResult RunChild(const std::string& commandLine, const std::map<std::string, std::string>& environment = {},
                     int timeoutMs = 60000);

// A started program; ended and waited for when it goes.
class Child {
 public:
  Child(const std::string& commandLine, const std::map<std::string, std::string>& environment = {});
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  // Its exit code once it has ended, within `timeoutMs`; STILL_ACTIVE when not.
  unsigned long Wait(int timeoutMs = 60000);
  unsigned long ProcessId() const { return processId_; }

 private:
  void* process_ = nullptr;
  unsigned long processId_ = 0;
};

// This test program's folder, ending in "\": the build's binaries.
std::string BinFolder();
// A command-line argument in double quotes.
std::string Quote(const std::string& argument);

}  // namespace pravel::test
