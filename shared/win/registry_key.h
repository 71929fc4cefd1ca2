#pragma once
// The registry, typed: one open key, owned, opened or created with the access
// its caller names, and reads that say whether a value of the kind asked for
// is there. Names and texts are ANSI, as every value of ours has always been
// stored.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "shared/win/com_error.h"
#include "shared/win/handles.h"

namespace pravel::registry {

class RegistryError : public Error {
 public:
  using Error::Error;
};

class Key {
 public:
  // `path` below `root` with `access`; nothing when it is missing or refused.
  static std::optional<Key> Open(HKEY root, const std::string& path, REGSAM access);
  // The same, creating the key and any missing parents; raises RegistryError
  // when it cannot, with the system's error as its HRESULT.
  static Key Create(HKEY root, const std::string& path, REGSAM access);

  // The value `name` ("" is the default value) when it is there and of the
  // kind asked for, else nothing. A string is REG_SZ or REG_EXPAND_SZ
  // (unexpanded), up to its first zero.
  std::optional<std::string> TryReadString(const std::string& name) const;
  std::optional<DWORD> TryReadDword(const std::string& name) const;
  std::optional<uint64_t> TryReadQword(const std::string& name) const;
  // Whether a value of that name is there, of whatever kind.
  bool HasValue(const std::string& name) const;

  // Each replaces the value whatever its kind; raises RegistryError
  // "Failed to set data for '<name>'".
  void WriteString(const std::string& name, const std::string& value);
  void WriteDword(const std::string& name, DWORD value);
  void WriteQword(const std::string& name, uint64_t value);
  // True when the value is gone, also when it was not there.
  bool DeleteValue(const std::string& name);

  HKEY Get() const { return key_.Get(); }

 private:
  explicit Key(RegKey key) : key_(std::move(key)) {}
  void Write(const std::string& name, DWORD type, const void* data, DWORD size);
  RegKey key_;
};

// `path` below `root` with everything beneath it; true when it is gone, also
// when it was not there.
bool DeleteTree(HKEY root, const std::string& path);
// `path` below `root` when it has no subkeys; true when it is gone, also
// when it was not there.
bool DeleteKey(HKEY root, const std::string& path);

}  // namespace pravel::registry
