/*
 * Writes, reads and removes registry values and keys through the ANSI functions, opening and
 * closing the key within each call. The typed setters go through SetRaw, which throws on failure;
 * the readers answer a missing value with nothing instead. Deletion ignores its result, so
 * removing an absent key is no error.
 */
#include "tests/support/registry_util.h"

#include <stdexcept>
#include <vector>

#include "shared/settings.h"

namespace pravel::test {

// Creates the key if it is missing and opens it otherwise. The result of the write is kept until
// the handle is closed, so that a throw leaves no key open.
void SetRaw(HKEY root, const std::string& path, const std::string& name, DWORD type, const void* data,
            DWORD size) {
  HKEY key;
  if (RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    throw std::runtime_error("cannot create key " + path);
  LONG rc = RegSetValueExA(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS) throw std::runtime_error("cannot set value " + name);
}

void SetString(HKEY root, const std::string& path, const std::string& name, const std::string& value,
               DWORD type) {
  // The size counts the terminating null, as the registry expects of text: "abc" is written as 4
  // bytes.
  SetRaw(root, path, name, type, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

void SetDword(HKEY root, const std::string& path, const std::string& name, DWORD value) {
  SetRaw(root, path, name, REG_DWORD, &value, sizeof value);
}

std::optional<std::string> GetString(HKEY root, const std::string& path, const std::string& name) {
  HKEY key;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = 0;
  DWORD size = 0;
  std::optional<std::string> result;
  // The first query asks for the size alone, the second fetches the data.
  if (RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
    // The registry may hold text without a terminator. The extra zero byte ends it: 3 stored bytes
    // "abc" are read into 4. The result stops at the first null.
    std::vector<char> data(size + 1, '\0');
    RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    result = std::string(data.data());
  }
  RegCloseKey(key);
  return result;
}

std::optional<DWORD> GetDword(HKEY root, const std::string& path, const std::string& name) {
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegGetValueA(root, path.c_str(), name.c_str(), RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
    return std::nullopt;
  return value;
}

bool KeyExists(HKEY root, const std::string& path) {
  HKEY key;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

void DeleteTree(HKEY root, const std::string& path) { RegDeleteTreeA(root, path.c_str()); }

void DeleteSettings() {
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    DeleteTree(root, settings::kPolicyKeyPath);
    DeleteTree(root, settings::kKeyPath);
  }
}

VolatileKeyGuard::VolatileKeyGuard(HKEY root, std::string path) : root_(root), path_(std::move(path)) {
  // An existing key has to go first: creating it again would just open it and ignore the volatile
  // option.
  DeleteTree(root_, path_);
  HKEY key;
  if (RegCreateKeyExA(root_, path_.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    throw std::runtime_error("cannot create volatile key " + path_);
  RegCloseKey(key);
}

VolatileKeyGuard::~VolatileKeyGuard() { DeleteTree(root_, path_); }

}  // namespace pravel::test
