#pragma once
// Registry set-ups for tests: raw values of any type, removed keys, and keys
// that cannot be created (below a volatile parent, which the registry refuses
// to give non-volatile children: the stand-in for missing rights, since Wine
// lets every process write HKEY_LOCAL_MACHINE).
#include <windows.h>

#include <optional>
#include <string>

namespace pravel::test {

void SetRaw(HKEY root, const std::string& path, const std::string& name, DWORD type, const void* data, DWORD size);
void SetString(HKEY root, const std::string& path, const std::string& name, const std::string& value,
               DWORD type = REG_SZ);
void SetDword(HKEY root, const std::string& path, const std::string& name, DWORD value);
// The value's text, or nothing when the key or the value is missing.
std::optional<std::string> GetString(HKEY root, const std::string& path, const std::string& name);
// The value's number, or nothing when the key or the value is missing or not a REG_DWORD.
std::optional<DWORD> GetDword(HKEY root, const std::string& path, const std::string& name);
bool KeyExists(HKEY root, const std::string& path);
void DeleteTree(HKEY root, const std::string& path);

// Replaces `path` by a volatile key, so that no non-volatile key can be created
// below it until the guard goes; then removes it again.
class VolatileKeyGuard {
 public:
  VolatileKeyGuard(HKEY root, std::string path);
  ~VolatileKeyGuard();
  VolatileKeyGuard(const VolatileKeyGuard&) = delete;
  VolatileKeyGuard& operator=(const VolatileKeyGuard&) = delete;

 private:
  HKEY root_;
  std::string path_;
};

// The settings key's parent, below HKEY_LOCAL_MACHINE (the machine's
// default) or HKEY_CURRENT_USER (the user's own key): made volatile, the
// settings key there can be neither created nor opened for writing.
inline constexpr char kSettingsParentPath[] = "SOFTWARE\\Tolvane\\Pravel\\2.0\\Gizmoras";

// Removes the settings from every layer: both policies, the user's own key
// and the machine's default.
void DeleteSettings();

}  // namespace pravel::test
