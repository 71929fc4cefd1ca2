#include "archive/merge.h"

#include "archive/archive_stream.h"
#include "archive/parallel_deflate.h"
#include "archive/parallel_gzip.h"
#include "archive/tar_writer.h"
#include "archive/zip_writer.h"

namespace ostrel {

void WriteArchive(ArchiveFormat format, const FileList& files, int level, OutputFile& out, WorkerPool* pool) {
  if (level < 0 || level > 9) throw ArchiveError("compression level out of range");
  ArchiveStream stream(out);
  switch (format) {
    case ArchiveFormat::kZip: {
      ParallelDeflate pipeline(level, pool);
      WriteZip(files, stream, pipeline);
      break;
    }
    case ArchiveFormat::kTar:
      WriteTar(files, stream);
      break;
    case ArchiveFormat::kTgz: {
      ParallelGzip gzip(stream, level, pool, TotalSize(files));
      WriteTar(files, gzip);
      gzip.Finish();
      break;
    }
  }
  stream.Flush();
  out.Commit();
}

}  // namespace ostrel
