#include "settings.h"

namespace pravel::settings {

RegistryAccessor Open(REGSAM access) {
  RegistryAccessor key(HKEY_LOCAL_MACHINE, access);
  key.OpenKey(kKeyPath, true);
  return key;
}

}  // namespace pravel::settings
