#pragma once
// Compression profiles: per user, per profile name ("Shell") and per archive
// type, below the engine's own key in HKEY_CURRENT_USER.
#include <string>

namespace ostrel {

inline constexpr char kProfilesKey[] = "Software\\Tolvane\\Pravel\\2.0\\Engine\\Profiles";
inline constexpr char kLevelValue[] = "CompressionLevel";
inline constexpr int kDefaultLevel = 6;

// 0 (store) to 9 (best); kDefaultLevel when nothing valid is stored.
int ReadCompressionLevel(const std::string& archiveType, const std::string& profile);
// Stores a level from 0 to 9; false when the key cannot be written.
bool WriteCompressionLevel(const std::string& archiveType, const std::string& profile, int level);

}  // namespace ostrel
