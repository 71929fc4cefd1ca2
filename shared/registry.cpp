#include "registry.h"

#include <vector>

namespace pravel {

bool RegistryAccessor::OpenKey(const std::string& path, bool canCreate) {
  key_.Reset();
  LONG rc = canCreate ? RegCreateKeyExA(root_, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access_,
                                        nullptr, key_.Put(), nullptr)
                      : RegOpenKeyExA(root_, path.c_str(), 0, access_, key_.Put());
  if (rc != ERROR_SUCCESS) key_.Reset();
  return rc == ERROR_SUCCESS;
}

std::string RegistryAccessor::ReadString(const std::string& name) const {
  if (!key_) return {};
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExA(key_.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
  if (type != REG_SZ && type != REG_EXPAND_SZ) throw RegistryError("Invalid data type for '" + name + "'");
  // The value may grow between the two queries; then ask again.
  for (;;) {
    std::vector<char> data(size + 1, '\0');
    LONG rc = RegQueryValueExA(key_.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    if (rc == ERROR_MORE_DATA) continue;
    if (rc != ERROR_SUCCESS) return {};
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw RegistryError("Invalid data type for '" + name + "'");
    return std::string(data.data());
  }
}

void RegistryAccessor::WriteString(const std::string& name, const std::string& value) {
  if (!key_ || RegSetValueExA(key_.Get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                              static_cast<DWORD>(value.size() + 1)) != ERROR_SUCCESS)
    throw RegistryError("Failed to set data for '" + name + "'");
}

void RegistryAccessor::WriteInteger(const std::string& name, DWORD value) {
  if (!key_ || RegSetValueExA(key_.Get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                              sizeof value) != ERROR_SUCCESS)
    throw RegistryError("Failed to set data for '" + name + "'");
}

bool RegistryAccessor::KeyExists(const std::string& path) const {
  RegKey key;
  return RegOpenKeyExA(root_, path.c_str(), 0, access_, key.Put()) == ERROR_SUCCESS;
}

bool RegistryAccessor::DeleteKey(const std::string& path) const {
  return RegDeleteTreeA(root_, path.c_str()) == ERROR_SUCCESS;
}

}  // namespace pravel
