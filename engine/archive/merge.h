#pragma once
// Merging files into one archive of a given format.
#include "engine/archive/format.h"
#include "engine/archive/input.h"
#include "engine/archive/output.h"
#include "engine/archive/worker_pool.h"

namespace ostrel {

// Writes `files`, each under its name and in list order, into `out` and
// commits it. `level` (0 to 9) is the deflate level of the formats that
// compress (format.h), which they do on the workers of `pool` (without one,
// on the calling thread alone); the archive's bytes are the same either way
// and for any number of workers. Throws ArchiveError; `out` is then left uncommitted.
void WriteArchive(ArchiveFormat format, const FileList& files, int level, OutputFile& out, WorkerPool* pool);

}  // namespace ostrel
