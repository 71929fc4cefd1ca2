#pragma once
// What an archive of ours holds, read back from its file: for the command
// line's listing.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/format.h"

namespace ostrel {

struct ListedEntry {
  std::string name;  // UTF-8
  uint64_t size = 0;
  // Bytes of the entry's data in the archive; for TAR and TGZ (whose tar is
  // compressed as a whole), the same as `size`.
  uint64_t packedSize = 0;
  std::string method;  // "deflate", "store", "tar"
  int64_t mtime = 0;
};

// Reads the ZIP central directory, or the tar headers (pax ones too) of a TAR
// or TGZ, of the archive at `path`. Throws ArchiveError.
std::vector<ListedEntry> ListArchive(ArchiveFormat format, const std::string& path);

}  // namespace ostrel
