#include "engine/dll/merge_job.h"

#include <windows.h>

#include <optional>

#include "engine/archive/entry_names.h"
#include "engine/archive/format.h"
#include "engine/archive/merge.h"
#include "engine/dll/plugins.h"
#include "engine/dll/profile.h"
#include "engine/dll/win_files.h"
#include "shared/text/comma_text.h"

namespace ostrel {

void MergeFiles(const std::string& archivePath, const std::string& fileList, const std::string& profile,
                unsigned threads) {
  const std::optional<ArchiveFormat> format = FormatForPath(archivePath);
  if (!format) throw ArchiveError("no archive type for " + archivePath, ERROR_INVALID_PARAMETER);
  const std::vector<std::string> paths = pravel::ReadCommaText(fileList);
  if (paths.empty()) throw ArchiveError("no files to merge", ERROR_INVALID_PARAMETER);
  // Every file is looked at before anything is written, so that a missing
  // one costs no temporary archive.
  const FileList files = OpenWinInputs(paths);
  // Extracted, the second would take the first one's place.
  if (const auto same = FindSameNames(files))
    throw ArchiveError("another file has the same name as " + paths[same->first] + ": " + paths[same->second] +
                           " (error " + std::to_string(ERROR_ALREADY_EXISTS) + ")",
                       ERROR_ALREADY_EXISTS);
  const int level = ReadCompressionLevel(FormatName(*format), profile);
  std::unique_ptr<OutputFile> out = CreateWinOutput(archivePath);
  // 0 is what the add-in passes: the engine's own workers. Another number
  // (tests, benchmarks) gets workers of its own for the call.
  std::shared_ptr<WorkerPool> shared;
  std::optional<WorkerPool> own;
  WorkerPool* pool = nullptr;
  if (threads == 0) {
    shared = plugins::Workers();
    pool = shared.get();
  } else if (threads > 1) {
    pool = &own.emplace(threads);
  }
  WriteArchive(*format, files, level, *out, pool);
}

}  // namespace ostrel
