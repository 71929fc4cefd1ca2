#include "dll/profile.h"

#include <windows.h>

namespace ostrel {
namespace {

// Type names are case-insensitive; the key uses their upper-case form.
std::string KeyPath(const std::string& archiveType, const std::string& profile) {
  std::string type = archiveType;
  for (char& c : type) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return std::string(kProfilesKey) + "\\" + profile + "\\" + type;
}

}  // namespace

int ReadCompressionLevel(const std::string& archiveType, const std::string& profile) {
  DWORD level = 0;
  DWORD size = sizeof level;
  if (RegGetValueA(HKEY_CURRENT_USER, KeyPath(archiveType, profile).c_str(), kLevelValue, RRF_RT_REG_DWORD,
                   nullptr, &level, &size) != ERROR_SUCCESS ||
      level > 9)
    return kDefaultLevel;
  return static_cast<int>(level);
}

bool WriteCompressionLevel(const std::string& archiveType, const std::string& profile, int level) {
  if (level < 0 || level > 9) return false;
  const DWORD value = static_cast<DWORD>(level);
  return RegSetKeyValueA(HKEY_CURRENT_USER, KeyPath(archiveType, profile).c_str(), kLevelValue, REG_DWORD, &value,
                         sizeof value) == ERROR_SUCCESS;
}

}  // namespace ostrel
