#pragma once
// Merging files into one archive of a given format.
#include "archive/format.h"
#include "archive/input.h"
#include "archive/output.h"

namespace ostrel {

// Writes `files`, each under its name and in list order, into `out` and
// commits it. `level` (0 to 9) is the deflate level of ZIP and TGZ; ZIP and
// TGZ compress on `threads` threads (1: on the calling thread alone), and the
// archive's bytes are the same for every number. Throws ArchiveError; `out`
// is then left uncommitted.
void WriteArchive(ArchiveFormat format, const FileList& files, int level, OutputFile& out, unsigned threads);

}  // namespace ostrel
