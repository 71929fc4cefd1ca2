/*
 * Spreads one value over the registry places of the four layers. Policy and own settings differ in
 * the path, machine and user in the root.
 */
#include "tests/support/settings_layers.h"

#include "shared/settings.h"
#include "tests/support/registry_util.h"

namespace pravel::test {

void StoreLayers(const char* name, const Layers& layers) {
  const struct {
    const Stored& stored;
    HKEY root;
    const char* path;
  } places[] = {
      {layers.machinePolicy, HKEY_LOCAL_MACHINE, settings::kPolicyKeyPath},
      {layers.userPolicy, HKEY_CURRENT_USER, settings::kPolicyKeyPath},
      {layers.user, HKEY_CURRENT_USER, settings::kKeyPath},
      {layers.machine, HKEY_LOCAL_MACHINE, settings::kKeyPath},
  };
  // A layer that holds nothing is skipped, not cleared. With both kinds set, the number replaces
  // the text.
  for (const auto& place : places) {
    if (place.stored.text) SetString(place.root, place.path, name, *place.stored.text);
    if (place.stored.number) SetDword(place.root, place.path, name, 1);
  }
}

}  // namespace pravel::test
