/*
 * Turns the argument list into options or throws a UsageError. The engine path and the command
 * word are checked first by position; the rest is read in one pass from left to right, so the
 * report switch may stand before, between or after the file names. Whether a report is wanted is
 * answered by a separate plain search that does not throw a UsageError, so a caller can settle
 * where errors go before it parses.
 */
#include "engine/sampler/command_line.h"

#include <algorithm>

#include "shared/win/text.h"

namespace ostrel::sampler {
namespace {

constexpr char kReportOption[] = "--report";

bool IsSampleCommand(const std::string& word) { return pravel::LowerAscii(word) == "sample"; }

}  // namespace

const char kUsage[] =
    "Usage: OstrelDLLStub.exe \"<engine path>\" sample [--report FILE] [FILE...]\n\n"
    "Compresses the files, or a generated sample set when none are named, with every archive type "
    "the engine can create, and compares the archives' sizes, ratios and times. With --report the "
    "table is written to FILE as CSV, without a window.";

SamplerOptions ParseCommandLine(const std::vector<std::string>& args) {
  if (args.empty() || args[0].empty()) throw UsageError("The archive engine to sample is missing.");
  if (args.size() < 2) throw UsageError("The command \"sample\" is missing.");
  if (!IsSampleCommand(args[1]))
    throw UsageError("\"" + args[1] + "\" is not a command of the sampler; its command is \"sample\".");
  SamplerOptions options;
  options.enginePath = args[0];
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == kReportOption) {
      if (options.reportPath) throw UsageError("--report is given twice.");
      if (i + 1 >= args.size() || args[i + 1].empty()) throw UsageError("--report needs the name of a file.");
      // The extra step over the value keeps the loop from taking it for a sample file: with
      // "--report" at index 2 and "out.csv" at 3, the loop goes on at 4.
      options.reportPath = args[++i];
    } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      throw UsageError("\"" + arg + "\" is not an option of the sampler.");
    } else if (arg.empty()) {
      throw UsageError("An empty file name was given.");
    } else {
      options.files.push_back(arg);
    }
  }
  return options;
}

bool AsksForReport(const std::vector<std::string>& args) {
  return std::find(args.begin(), args.end(), kReportOption) != args.end();
}

}  // namespace ostrel::sampler
