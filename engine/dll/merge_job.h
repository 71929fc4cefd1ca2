#pragma once
// CreateMergedArchive's work: from the arguments, in UTF-8, to a committed archive.
#include <string>

namespace ostrel {

// Merges the files of the comma text `fileList` (UTF-8 paths) into
// `archivePath` (UTF-8), whose
// extension names the format, at the level of `profile` for that type, on
// `threads` threads (0: one per processor the process may run on).
// Throws (ArchiveError and others) on any failure; nothing is then left at
// `archivePath` beyond what was there before.
void MergeFiles(const std::string& archivePath, const std::string& fileList, const std::string& profile,
                unsigned threads);

}  // namespace ostrel
