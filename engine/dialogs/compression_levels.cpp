/*
 * Words the engine's formats and compression levels for the profile dialog and its messages.
 */
#include "engine/dialogs/compression_levels.h"

#include <array>

#include "engine/archive/format.h"
#include "engine/dll/profile.h"

namespace ostrel {
namespace {

// The index is the level, so the order must not change.
constexpr std::array<const char*, kBestLevel + 1> kLevelNames{
    "Store (no compression)", "Fastest", "Very fast", "Fast", "Moderate",
    "Balanced",               "Normal",  "Good",      "Very good", "Best (slowest)"};

}  // namespace

std::string ProfileTypeNames() {
  std::string names;
  for (size_t i = 0; i < kAllFormats.size(); ++i) {
    // With three formats, i = 1 puts a comma and i = 2 puts " and " before the name.
    if (i) names += i + 1 == kAllFormats.size() ? " and " : ", ";
    names += FormatName(kAllFormats[i]);
  }
  return names;
}

std::string LevelName(int level) {
  // Also guards the array index below.
  if (level < kStoreLevel || level > kBestLevel) return {};
  std::string name = std::to_string(level) + " - " + kLevelNames[static_cast<size_t>(level)];
  if (level == kDefaultLevel) name += " (default)";
  return name;
}

}  // namespace ostrel
