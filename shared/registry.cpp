/*
 * Wraps registry::Key so that a key that fails to open becomes a state, not an exception: OpenKey
 * sets key_, and the reads and writes check it.
 */
#include "shared/registry.h"

namespace pravel {

bool RegistryAccessor::OpenKey(const std::string& path, bool canCreate) {
  // The previous key is closed first, so a failed open never leaves later writes going to the old
  // one.
  key_.reset();
  try {
    key_ = canCreate ? registry::Key::Create(root_, path, access_) : registry::Key::Open(root_, path, access_);
  } catch (const RegistryError&) {
  }
  return key_.has_value();
}

std::string RegistryAccessor::ReadString(const std::string& name) const {
  if (!key_) return {};
  if (std::optional<std::string> text = key_->TryReadString(name)) return *text;
  // TryReadString gives nothing for a missing value and for a non-string one alike; HasValue tells
  // them apart.
  if (key_->HasValue(name)) throw RegistryError("Invalid data type for '" + name + "'");
  return {};
}

void RegistryAccessor::WriteString(const std::string& name, const std::string& value) {
  if (!key_) throw RegistryError("Failed to set data for '" + name + "'");
  key_->WriteString(name, value);
}

void RegistryAccessor::WriteInteger(const std::string& name, DWORD value) {
  if (!key_) throw RegistryError("Failed to set data for '" + name + "'");
  key_->WriteDword(name, value);
}

bool RegistryAccessor::KeyExists(const std::string& path) const {
  // Opens a temporary key and leaves key_ as it was.
  return registry::Key::Open(root_, path, access_).has_value();
}

bool RegistryAccessor::DeleteKey(const std::string& path) const {
  return RegDeleteTreeA(root_, path.c_str()) == ERROR_SUCCESS;
}

}  // namespace pravel
