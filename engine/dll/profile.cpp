/*
 * Keeps one compression level per profile and archive type as a DWORD in the user's registry.
 * Reading never reports a problem with the stored value but falls back to the default level, while
 * writing returns false.
 */
#include "engine/dll/profile.h"

#include <windows.h>

#include <optional>

#include "shared/win/registry_key.h"
#include "shared/win/text.h"

namespace ostrel {
namespace {

// Type names are case-insensitive; the key uses their upper-case form.
std::string KeyPath(const std::string& archiveType, const std::string& profile) {
  // Profile "Shell" and type "zip" give a path ending in "\Shell\ZIP".
  return std::string(kProfilesKey) + "\\" + profile + "\\" + pravel::UpperAscii(archiveType);
}

}  // namespace

int ReadCompressionLevel(const std::string& archiveType, const std::string& profile) {
  const std::optional<pravel::registry::Key> key =
      pravel::registry::Key::Open(HKEY_CURRENT_USER, KeyPath(archiveType, profile), KEY_QUERY_VALUE);
  const std::optional<DWORD> level = key ? key->TryReadDword(kLevelValue) : std::nullopt;
  // The value is unsigned, so a stored 0xFFFFFFFF is also above 9 and gives the default.
  if (!level || *level > 9) return kDefaultLevel;
  return static_cast<int>(*level);
}

bool WriteCompressionLevel(const std::string& archiveType, const std::string& profile, int level) {
  if (level < 0 || level > 9) return false;
  try {
    pravel::registry::Key::Create(HKEY_CURRENT_USER, KeyPath(archiveType, profile), KEY_SET_VALUE)
        .WriteDword(kLevelValue, static_cast<DWORD>(level));
    return true;
  } catch (const pravel::registry::RegistryError&) {
    return false;
  }
}

}  // namespace ostrel
