#pragma once
// What the profile dialog offers: the archive types that have settings, and
// the named steps of the compression level.
#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

struct ProfileType {
  const char* name;       // as the engine lists it
  bool compresses;        // false: the format stores its files as they are
  const char* levelNote;  // what the level acts on
};

// The type whose name matches, letter case ignored.
std::optional<ProfileType> FindProfileType(std::string_view name);
// "ZIP, TAR and TGZ", for messages.
std::string ProfileTypeNames();

inline constexpr int kStoreLevel = 0;
inline constexpr int kBestLevel = 9;
// "0 - Store (no compression)" ... "9 - Best (slowest)".
std::string LevelName(int level);

}  // namespace ostrel
