#include "archive/merge.h"

#include <algorithm>

#include "archive/archive_stream.h"
#include "archive/parallel_deflate.h"
#include "archive/parallel_gzip.h"
#include "archive/tar_writer.h"
#include "archive/zip_writer.h"

namespace ostrel {

void WriteArchive(ArchiveFormat format, const FileList& files, int level, OutputFile& out, unsigned threads) {
  if (level < 0 || level > 9) throw ArchiveError("compression level out of range");
  threads = std::max(threads, 1u);
  ArchiveStream stream(out);
  switch (format) {
    case ArchiveFormat::kZip: {
      ParallelDeflate pipeline(level, threads);
      WriteZip(files, stream, pipeline);
      break;
    }
    case ArchiveFormat::kTar:
      WriteTar(files, stream);
      break;
    case ArchiveFormat::kTgz: {
      ParallelGzip gzip(stream, level, threads);
      WriteTar(files, gzip);
      gzip.Finish();
      break;
    }
  }
  stream.Flush();
  out.Commit();
}

}  // namespace ostrel
