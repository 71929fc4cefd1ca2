#pragma once
// The entries of a ZIP, read from its central directory (ZIP64 records too).
#include <string>
#include <vector>

#include "engine/archive/listing.h"

namespace ostrel {

std::vector<ListedEntry> ListZip(const std::string& path);

}  // namespace ostrel
