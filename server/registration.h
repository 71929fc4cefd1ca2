#pragma once
#include <windows.h>

namespace pravel::server {

// Registers the type library, then each factory's entries, newest first. The
// first error ends it with E_FAIL; what was written before stays.
HRESULT RegisterServer();
// Unregisters the type library (when the system offers UnRegisterTypeLib) and
// each factory's entries, newest first; failed deletions are ignored.
HRESULT UnregisterServer();

}  // namespace pravel::server
