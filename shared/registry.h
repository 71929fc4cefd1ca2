#pragma once
// A registry accessor: one root, one access mask, at most one open key. Reads
// of a missing key or value give ""; a value that is not a string cannot be
// read as one; writes replace the value whatever its type. The settings'
// readers and writers are built on it; it is built on registry::Key.
#include <windows.h>

#include <string>

#include <optional>

#include "shared/win/registry_key.h"

namespace pravel {

using registry::RegistryError;

class RegistryAccessor {
 public:
  RegistryAccessor(HKEY root, REGSAM access) : root_(root), access_(access) {}

  // Opens `path` below the root with the accessor's mask; with canCreate the
  // key and any missing parents are created. Callers may ignore the outcome:
  // with no key open, reads give "" and writes fail.
  bool OpenKey(const std::string& path, bool canCreate);
  bool IsOpen() const { return key_.has_value(); }
  void CloseKey() { key_.reset(); }

  // "" for a missing value (or no open key); REG_SZ and REG_EXPAND_SZ give
  // their text up to the first zero, unexpanded; any other type raises
  // "Invalid data type for '<name>'".
  std::string ReadString(const std::string& name) const;
  // As REG_SZ with its terminating zero; raises "Failed to set data for '<name>'".
  void WriteString(const std::string& name, const std::string& value);
  // As REG_DWORD; raises "Failed to set data for '<name>'".
  void WriteInteger(const std::string& name, DWORD value);

  // Whether `path` below the root opens with the accessor's mask.
  bool KeyExists(const std::string& path) const;
  // Deletes `path` below the root with everything beneath it.
  bool DeleteKey(const std::string& path) const;

 private:
  HKEY root_;
  REGSAM access_;
  std::optional<registry::Key> key_;
};

}  // namespace pravel
