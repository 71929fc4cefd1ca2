#include "shared/registry_probe.h"

#include <windows.h>

#include "shared/registry.h"
#include "shared/win/trace.h"

namespace pravel {
namespace {

bool Probe() {
  try {
    RegistryAccessor key(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS);
    if (!key.OpenKey(kProbeKeyPath, true)) return false;
    key.WriteString("Test", "Value");
    key.CloseKey();
    return key.DeleteKey(kProbeKeyPath);
  } catch (...) {
    TraceCaught("the registry probe");
    return false;
  }
}

INIT_ONCE g_probed = INIT_ONCE_STATIC_INIT;
bool g_writable = false;

BOOL CALLBACK ProbeOnce(PINIT_ONCE, PVOID, PVOID*) {
  g_writable = Probe();
  return TRUE;
}

}  // namespace

bool IsRegistryWritable() {
  // Threads that ask at once wait for the one probe; its answer is read only
  // after it is complete.
  InitOnceExecuteOnce(&g_probed, &ProbeOnce, nullptr, nullptr);
  return g_writable;
}

}  // namespace pravel
