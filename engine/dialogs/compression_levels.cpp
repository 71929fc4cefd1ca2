#include "dialogs/compression_levels.h"

#include <array>

#include "dll/profile.h"
#include "win/text.h"

namespace ostrel {
namespace {

constexpr std::array kTypes{
    ProfileType{"ZIP", true, "Each file in a ZIP archive is deflated at this level."},
    ProfileType{"TAR", false, "TAR archives hold their files as they are: there is nothing to compress."},
    ProfileType{"TGZ", true, "The whole TAR stream of a TGZ archive is gzipped at this level."},
};

constexpr std::array<const char*, kBestLevel + 1> kLevelNames{
    "Store (no compression)", "Fastest", "Very fast", "Fast", "Moderate",
    "Balanced",               "Normal",  "Good",      "Very good", "Best (slowest)"};

}  // namespace

std::optional<ProfileType> FindProfileType(std::string_view name) {
  for (const ProfileType& type : kTypes)
    if (pravel::SameIgnoringAsciiCase(std::string_view(name), std::string_view(type.name))) return type;
  return std::nullopt;
}

std::string ProfileTypeNames() {
  std::string names;
  for (size_t i = 0; i < kTypes.size(); ++i) {
    if (i) names += i + 1 == kTypes.size() ? " and " : ", ";
    names += kTypes[i].name;
  }
  return names;
}

std::string LevelName(int level) {
  if (level < kStoreLevel || level > kBestLevel) return {};
  std::string name = std::to_string(level) + " - " + kLevelNames[static_cast<size_t>(level)];
  if (level == kDefaultLevel) name += " (default)";
  return name;
}

}  // namespace ostrel
