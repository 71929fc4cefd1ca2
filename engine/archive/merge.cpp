/*
 * Rejects a bad level before touching the output, then runs the format's writer over one stream.
 */
#include "engine/archive/merge.h"

#include "engine/archive/archive_stream.h"

namespace ostrel {

void WriteArchive(ArchiveFormat format, const FileList& files, int level, OutputFile& out, WorkerPool* pool) {
  if (level < 0 || level > 9) throw ArchiveError("compression level out of range");
  ArchiveStream stream(out);
  RowOf(format).write(files, level, stream, pool);
  // Commit goes to the file, not the stream, so this must come first.
  stream.Flush();
  out.Commit();
}

}  // namespace ostrel
