#include "shared/settings.h"

#include "shared/send_rules.h"

namespace pravel::settings {
namespace {

struct Place {
  Layer layer;
  HKEY root;
  const char* path;
};

const Place kLayers[] = {
    {Layer::MachinePolicy, HKEY_LOCAL_MACHINE, kPolicyKeyPath},
    {Layer::UserPolicy, HKEY_CURRENT_USER, kPolicyKeyPath},
    {Layer::User, HKEY_CURRENT_USER, kKeyPath},
    {Layer::Machine, HKEY_LOCAL_MACHINE, kKeyPath},
};

// The user's own key, made when it is missing; a refusal fails the write of `value`.
registry::Key UserKey(const Value& value) {
  try {
    return registry::Key::Create(HKEY_CURRENT_USER, kKeyPath, KEY_SET_VALUE);
  } catch (const RegistryError& e) {
    throw RegistryError("Failed to set data for '" + std::string(value.name) + "'", e.hr());
  }
}

}  // namespace

bool AnyText(std::string_view) { return true; }

bool Saving(std::string_view text) { return rules::ParseMinSaving(text).has_value(); }

bool Kilobytes(std::string_view text) { return rules::ParseMinSize(text).has_value(); }

InForce Read(const Value& value) {
  for (const Place& place : kLayers) {
    // Reading creates no key: nobody but Group Policy writes a policy key.
    const std::optional<registry::Key> key = registry::Key::Open(place.root, place.path, KEY_QUERY_VALUE);
    if (!key) continue;
    std::optional<std::string> text = key->TryReadString(value.name);
    if (text && value.ofItsKind(*text)) return {std::move(text), place.layer};
  }
  return {};
}

void WriteUser(const Value& value, const std::string& text) {
  UserKey(value).WriteString(value.name, text);
}

RegistryAccessor Open(REGSAM access) {
  RegistryAccessor key(HKEY_LOCAL_MACHINE, access);
  key.OpenKey(kKeyPath, true);
  return key;
}

}  // namespace pravel::settings
