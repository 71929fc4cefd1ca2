/*
 * Picks the format's row and lets its list function read the archive.
 */
#include "engine/archive/listing.h"

namespace ostrel {

std::vector<ListedEntry> ListArchive(ArchiveFormat format, const std::string& path) {
  return RowOf(format).list(path);
}

}  // namespace ostrel
