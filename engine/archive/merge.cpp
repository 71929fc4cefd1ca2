#include "archive/merge.h"

#include "archive/archive_stream.h"
#include "archive/gzip_sink.h"
#include "archive/serial_deflate.h"
#include "archive/tar_writer.h"
#include "archive/zip_writer.h"

namespace ostrel {

void WriteArchive(ArchiveFormat format, const FileList& files, int level, OutputFile& out) {
  if (level < 0 || level > 9) throw ArchiveError("compression level out of range");
  ArchiveStream stream(out);
  switch (format) {
    case ArchiveFormat::kZip: {
      SerialDeflate pipeline(level);
      WriteZip(files, stream, pipeline);
      break;
    }
    case ArchiveFormat::kTar:
      WriteTar(files, stream);
      break;
    case ArchiveFormat::kTgz: {
      GzipSink gzip(stream, level);
      WriteTar(files, gzip);
      gzip.Finish();
      break;
    }
  }
  stream.Flush();
  out.Commit();
}

}  // namespace ostrel
