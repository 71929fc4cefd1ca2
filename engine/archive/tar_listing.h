#pragma once
// The entries of a TAR, or of the tar in a TGZ, read from their headers (pax
// ones too). Each refuses the other's file: a TAR must not be gzipped, a TGZ
// must be, and every header must pass the tar checksum.
#include <string>
#include <vector>

#include "engine/archive/listing.h"

namespace ostrel {

std::vector<ListedEntry> ListTar(const std::string& path);
std::vector<ListedEntry> ListTgz(const std::string& path);

}  // namespace ostrel
