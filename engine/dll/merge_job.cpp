#include "dll/merge_job.h"

#include <windows.h>

#include <bit>

#include "archive/format.h"
#include "archive/merge.h"
#include "dll/profile.h"
#include "dll/win_files.h"
#include "text/comma_text.h"

namespace ostrel {
namespace {

// The processors this process may run on: its affinity, as the system or a
// user's start command (taskset, "start /affinity") set it.
unsigned UsableProcessors() {
  DWORD_PTR process = 0, system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0) return 1;
  return static_cast<unsigned>(std::popcount(static_cast<uint64_t>(process)));
}

}  // namespace

void MergeFiles(const std::string& archivePath, const std::string& fileList, const std::string& profile,
                unsigned threads) {
  const std::optional<ArchiveFormat> format = FormatForPath(archivePath);
  if (!format) throw ArchiveError("no archive type for " + archivePath);
  const std::vector<std::string> paths = pravel::ReadCommaText(fileList);
  if (paths.empty()) throw ArchiveError("no files to merge");
  // Every file is looked at before anything is written, so that a missing
  // one costs no temporary archive.
  FileList files;
  for (const std::string& path : paths) files.push_back(OpenWinInput(path));
  const int level = ReadCompressionLevel(FormatName(*format), profile);
  std::unique_ptr<OutputFile> out = CreateWinOutput(archivePath);
  WriteArchive(*format, files, level, *out, threads ? threads : UsableProcessors());
}

}  // namespace ostrel
