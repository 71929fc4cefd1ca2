/*
 * Wraps the ANSI registry calls around one owned key. Opening and reading report failure as an
 * empty optional or false, while creating and writing throw RegistryError with the Win32 code as
 * an HRESULT. Number reads share ReadNumber, writes go through Key::Write, and deletions are
 * judged by Gone.
 */
#include "shared/win/registry_key.h"

#include <vector>

namespace pravel::registry {
namespace {

// A null name addresses the key's default value.
const char* ValueName(const std::string& name) { return name.empty() ? nullptr : name.c_str(); }

// A missing key or value counts as deleted, so deleting twice succeeds both times.
bool Gone(LONG rc) { return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND; }

template <class Number>
std::optional<Number> ReadNumber(HKEY key, const std::string& name, DWORD kind) {
  DWORD type = 0;
  Number value = 0;
  DWORD size = sizeof value;
  // A stored value larger than Number makes the query fail, and a smaller one is caught by the
  // size test, so a half-filled number is never returned.
  if (RegQueryValueExA(key, ValueName(name), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
          ERROR_SUCCESS ||
      type != kind || size != sizeof value)
    return std::nullopt;
  return value;
}

}  // namespace

std::optional<Key> Key::Open(HKEY root, const std::string& path, REGSAM access) {
  RegKey key;
  if (RegOpenKeyExA(root, path.c_str(), 0, access, key.Put()) != ERROR_SUCCESS) return std::nullopt;
  return Key(std::move(key));
}

Key Key::Create(HKEY root, const std::string& path, REGSAM access) {
  RegKey key;
  const LONG rc =
      RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, key.Put(), nullptr);
  // Registry calls return their error directly, so rc is used and not GetLastError.
  if (rc != ERROR_SUCCESS) throw RegistryError("Cannot open the key '" + path + "'", HRESULT_FROM_WIN32(rc));
  return Key(std::move(key));
}

std::optional<std::string> Key::TryReadString(const std::string& name) const {
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExA(key_.Get(), ValueName(name), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    return std::nullopt;
  // The value may grow between the two queries; then ask again.
  for (;;) {
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    // The extra byte stays zero because the query is told only `size`: three stored bytes "abc"
    // without a terminator get a buffer of four and still end properly. An empty value gives "".
    std::vector<char> data(size + 1, '\0');
    const LONG rc =
        RegQueryValueExA(key_.Get(), ValueName(name), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    // The failed query has put the size now needed into `size`, so the next pass allocates enough.
    if (rc == ERROR_MORE_DATA) continue;
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
    return std::string(data.data());
  }
}

std::optional<DWORD> Key::TryReadDword(const std::string& name) const {
  return ReadNumber<DWORD>(key_.Get(), name, REG_DWORD);
}

std::optional<uint64_t> Key::TryReadQword(const std::string& name) const {
  return ReadNumber<uint64_t>(key_.Get(), name, REG_QWORD);
}

bool Key::HasValue(const std::string& name) const {
  return RegQueryValueExA(key_.Get(), ValueName(name), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

void Key::Write(const std::string& name, DWORD type, const void* data, DWORD size) {
  const LONG rc = RegSetValueExA(key_.Get(), ValueName(name), 0, type, static_cast<const BYTE*>(data), size);
  if (rc != ERROR_SUCCESS) throw RegistryError("Failed to set data for '" + name + "'", HRESULT_FROM_WIN32(rc));
}

void Key::WriteString(const std::string& name, const std::string& value) {
  // The terminating zero is stored with the text, as REG_SZ expects: "abc" is written as 4 bytes.
  Write(name, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

void Key::WriteDword(const std::string& name, DWORD value) { Write(name, REG_DWORD, &value, sizeof value); }

void Key::WriteQword(const std::string& name, uint64_t value) { Write(name, REG_QWORD, &value, sizeof value); }

bool Key::DeleteValue(const std::string& name) { return Gone(RegDeleteValueA(key_.Get(), ValueName(name))); }

bool DeleteTree(HKEY root, const std::string& path) { return Gone(RegDeleteTreeA(root, path.c_str())); }

bool DeleteKey(HKEY root, const std::string& path) { return Gone(RegDeleteKeyA(root, path.c_str())); }

}  // namespace pravel::registry
