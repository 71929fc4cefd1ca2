#pragma once
// Merging files into one archive of a given format.
#include "archive/format.h"
#include "archive/input.h"
#include "archive/output.h"

namespace ostrel {

// Writes `files`, each under its name and in list order, into `out` and
// commits it. `level` (0 to 9) is the deflate level of ZIP and TGZ. Throws
// ArchiveError; `out` is then left uncommitted.
void WriteArchive(ArchiveFormat format, const FileList& files, int level, OutputFile& out);

}  // namespace ostrel
