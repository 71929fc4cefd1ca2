#pragma once
// OstrelDLLStub.exe from its arguments to its exit code.
#include <string>
#include <vector>

namespace ostrel::sampler {

enum ExitCode : int {
  kExitDone = 0,
  kExitFailed = 1,     // an archive was not made, the report not written...
  kExitUsage = 2,      // wrong or missing arguments
  kExitNoEngine = 3,   // the engine cannot be loaded or is not one
};

// `args` without the program's own name. Problems are told in a message box,
// or on the standard error output when a report is asked for.
int RunSampler(const std::vector<std::string>& args);

}  // namespace ostrel::sampler
