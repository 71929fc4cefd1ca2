#pragma once
// What the profile dialog offers: the archive types, one for each of the
// engine's formats (archive/format.h), and the named steps of the
// compression level.
#include <string>

namespace ostrel {

// "ZIP, TAR and TGZ", for messages.
std::string ProfileTypeNames();

inline constexpr int kStoreLevel = 0;
inline constexpr int kBestLevel = 9;
// "0 - Store (no compression)" ... "9 - Best (slowest)".
std::string LevelName(int level);

}  // namespace ostrel
