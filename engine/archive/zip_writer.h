#pragma once
// The ZIP container: local headers, the central directory and the end
// records, with ZIP64 records exactly where a size, an offset or the entry
// count does not fit the classic fields. The entries' data comes from an
// EntryPipeline. The archive's first 512 bytes never pass for a TAR header
// (tar_lookalike.h): when they would, the first local header is padded.
#include "engine/archive/archive_stream.h"
#include "engine/archive/entry_pipeline.h"

namespace ostrel {

void WriteZip(const FileList& files, ArchiveStream& out, EntryPipeline& pipeline);

}  // namespace ostrel
