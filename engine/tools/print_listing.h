#pragma once
// Prints what an archive holds, one entry per line.
#include <cstdio>
#include <string>

#include "engine/archive/format.h"

namespace ostrel {

// Throws ArchiveError when the archive cannot be read.
void PrintListing(std::FILE* out, ArchiveFormat format, const std::string& archivePath);

}  // namespace ostrel
