/*
 * Runs the sampler in stages: parse the arguments, check the named files, load the engine, then
 * write a report or show the window. A stage that fails ends the run with an exit code for its
 * kind of failure. One reporter, chosen before parsing, takes the error texts to standard error or
 * to a message box.
 */
#include "engine/sampler/sampler_program.h"

#include <windows.h>

#include <fstream>
#include <optional>

#include "engine/sampler/command_line.h"
#include "engine/sampler/engine_library.h"
#include "engine/sampler/report.h"
#include "engine/sampler/sample_folder.h"
#include "engine/sampler/sample_run.h"
#include "engine/sampler/sample_set.h"
#include "engine/sampler/sampler_window.h"

namespace ostrel::sampler {
namespace {

class Reporter {
 public:
  explicit Reporter(bool toStandardError) : toStandardError_(toStandardError) {}

  int Fail(int code, const std::string& text) const {
    if (toStandardError_) {
      const std::string line = "OstrelDLLStub: " + text + "\n";
      DWORD written = 0;
      HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
      // A process may have no standard error; the text is then dropped and the exit code alone
      // tells of the failure.
      if (error && error != INVALID_HANDLE_VALUE)
        WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    } else {
      MessageBoxA(nullptr, text.c_str(), kMessageCaption, MB_OK | MB_ICONERROR);
    }
    return code;
  }

 private:
  bool toStandardError_;
};

int WriteReport(const Reporter& reporter, const EngineLibrary& engine, const std::vector<std::string>& types,
                const SamplerOptions& options, const SampleFolder& work) {
  // A generated set goes into a folder below the work folder, so it is removed together with it.
  const SampleFiles files =
      CollectFiles(options.files.empty() ? WriteSampleSet(work.Path() + "Sample set") : options.files);
  std::vector<SampleResult> results;
  for (const std::string& type : types) results.push_back(SampleType(engine.Functions(), type, files, work.Path()));
  MarkBest(results);

  std::ofstream out(*options.reportPath, std::ios::binary | std::ios::trunc);
  out << CsvReport(results, files.totalBytes);
  // Closing writes out what is still buffered, so the test below also sees an error that comes
  // only then, such as a full disk.
  out.close();
  if (!out) return reporter.Fail(kExitFailed, "The report \"" + *options.reportPath + "\" cannot be written.");
  // Tested only after the report is written, so the table is complete even when a type failed. The
  // message names the first such type.
  for (const SampleResult& r : results)
    if (!r.made) return reporter.Fail(kExitFailed, "The engine made no " + r.type + " archive.");
  return kExitDone;
}

}  // namespace

int RunSampler(const std::vector<std::string>& args) {
  const Reporter reporter(AsksForReport(args));
  SamplerOptions options;
  try {
    options = ParseCommandLine(args);
  } catch (const UsageError& e) {
    return reporter.Fail(kExitUsage, std::string(e.what()) + "\n\n" + kUsage);
  }
  try {
    // Called only for its check, so that a mistyped file name is reported before any engine is
    // loaded. With no files named it passes, and WriteReport collects the files again for their
    // sizes.
    CollectFiles(options.files);
  } catch (const std::runtime_error& e) {
    return reporter.Fail(kExitUsage, e.what());
  }

  // Declared outside the try block because the engine is needed to the end of the function.
  std::optional<EngineLibrary> engine;
  try {
    engine.emplace(options.enginePath);
  } catch (const EngineError& e) {
    return reporter.Fail(kExitNoEngine, e.what());
  }
  const std::vector<std::string> types = engine->CreatableTypes();
  if (types.empty()) return reporter.Fail(kExitFailed, "The archive engine offers no archive types to compare.");

  try {
    // Made after the engine and so destroyed before it, on a return as on an exception: the folder
    // is removed while the engine is still loaded.
    const SampleFolder work;
    if (options.reportPath) return WriteReport(reporter, *engine, types, options, work);
    ShowSamplerWindow({engine->Functions(), options.enginePath, types, options.files, work.Path()});
    return kExitDone;
  } catch (const std::exception& e) {
    return reporter.Fail(kExitFailed, e.what());
  }
}

}  // namespace ostrel::sampler
