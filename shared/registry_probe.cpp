#include "registry_probe.h"

#include <windows.h>

#include "registry.h"

namespace pravel {
namespace {

bool g_probed = false;
bool g_writable = false;

bool Probe() {
  try {
    RegistryAccessor key(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS);
    if (!key.OpenKey(kProbeKeyPath, true)) return false;
    key.WriteString("Test", "Value");
    key.CloseKey();
    return key.DeleteKey(kProbeKeyPath);
  } catch (...) {
    return false;
  }
}

}  // namespace

bool IsRegistryWritable() {
  if (g_probed) return g_writable;
  g_probed = true;
  g_writable = Probe();
  return g_writable;
}

}  // namespace pravel
