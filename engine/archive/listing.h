#pragma once
// What an archive of ours holds, read back from its file: for the command
// line's listing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/archive/format.h"

namespace ostrel {

struct ListedEntry {
  std::string name;  // UTF-8
  uint64_t size = 0;
  // Bytes of the entry's data in the archive: for TAR the same as `size`;
  // none for TGZ, whose tar is compressed as a whole.
  std::optional<uint64_t> packedSize;
  std::string method;  // "deflate", "store", "tar"
  int64_t mtime = 0;
};

// Reads the archive at `path` as its format's lister does: the ZIP central
// directory, or the tar headers (pax ones too) of a TAR or of a TGZ's
// gunzipped tar. Throws ArchiveError, also for a file of another format.
std::vector<ListedEntry> ListArchive(ArchiveFormat format, const std::string& path);

}  // namespace ostrel
