#include "settings.h"

namespace pravel::settings {

RegistryAccessor Open(REGSAM access, const char* path) {
  RegistryAccessor key(HKEY_LOCAL_MACHINE, access);
  key.OpenKey(path, true);
  return key;
}

}  // namespace pravel::settings
