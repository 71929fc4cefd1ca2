#include "registration.h"

#include <oleauto.h>

#include "class_factory.h"
#include "com_server.h"
#include "path.h"
#include "win/ansi.h"
#include "win/com_error.h"
#include "win/com_owners.h"
#include "win/trace.h"

namespace pravel::server {

HRESULT RegistrationFailure(HRESULT hr) { return hr == E_OUTOFMEMORY ? E_OUTOFMEMORY : E_FAIL; }

HRESULT RegisterServer() {
  try {
    ComServer& server = ComServer::Instance();
    const std::string path = server.ModulePath();
    std::wstring file = AnsiToWide(path);
    std::wstring helpDir = AnsiToWide(ExtractFilePath(path));
    Check(RegisterTypeLib(server.TypeLib(), file.data(), helpDir.data()));
    server.ForEachFactory([](ClassFactory& f) { f.UpdateRegistry(true); });
    return S_OK;
  } catch (...) {
    return RegistrationFailure(TraceCaught("DllRegisterServer"));
  }
}

HRESULT UnregisterServer() {
  try {
    ComServer& server = ComServer::Instance();
    using UnRegisterTypeLibFn = HRESULT(WINAPI*)(REFGUID, WORD, WORD, LCID, SYSKIND);
    if (HMODULE oleaut = GetModuleHandleA("oleaut32.dll")) {
      if (auto unregister =
              reinterpret_cast<UnRegisterTypeLibFn>(reinterpret_cast<void*>(GetProcAddress(oleaut, "UnRegisterTypeLib")))) {
        const TypeLibAttr attr(server.TypeLib());
        unregister(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, attr->lcid, attr->syskind);
      }
    }
    server.ForEachFactory([](ClassFactory& f) { f.UpdateRegistry(false); });
    return S_OK;
  } catch (...) {
    return RegistrationFailure(TraceCaught("DllUnregisterServer"));
  }
}

}  // namespace pravel::server
