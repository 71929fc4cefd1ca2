#pragma once
// The sampler's command line:
//   OstrelDLLStub.exe "<engine path>" sample [--report FILE] [FILE...]
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ostrel::sampler {

extern const char kUsage[];

struct SamplerOptions {
  std::string enginePath;
  std::optional<std::string> reportPath;  // set: no window, the table goes there as CSV
  std::vector<std::string> files;         // empty: the sample set
};

// The command line is wrong; the text says how.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `args` without the program's own name.
SamplerOptions ParseCommandLine(const std::vector<std::string>& args);

// Whether the command line asks for a report, even one that is otherwise
// wrong: then no message box may wait for a user.
bool AsksForReport(const std::vector<std::string>& args);

}  // namespace ostrel::sampler
