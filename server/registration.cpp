/*
 * Carries out the registration and unregistration exports by handling the type library first and
 * then passing true or false to the factories' UpdateRegistry. Both run inside AtBoundary, which
 * turns exceptions into a result for the caller, and both need the ComServer to exist already.
 */
#include "server/registration.h"

#include <oleauto.h>

#include "server/class_factory.h"
#include "server/com_server.h"
#include "shared/path.h"
#include "shared/win/ansi.h"
#include "shared/win/boundary.h"
#include "shared/win/com_error.h"
#include "shared/win/com_owners.h"
#include "shared/win/handles.h"

namespace pravel::server {

HRESULT RegisterServer() {
  return AtBoundary("DllRegisterServer", boundary::Registration{}, [] {
    ComServer& server = ComServer::Instance();
    const std::string path = server.ModulePath();
    std::wstring file = AnsiToWide(path);
    std::wstring helpDir = AnsiToWide(ExtractFilePath(path));
    // RegisterTypeLib takes non-const strings, hence the local copies. A failure here raises
    // before a factory has written anything.
    Check(RegisterTypeLib(server.TypeLib(), file.data(), helpDir.data()));
    server.ForEachFactory([](ClassFactory& f) { f.UpdateRegistry(true); });
  });
}

HRESULT UnregisterServer() {
  return AtBoundary("DllUnregisterServer", boundary::Registration{}, [] {
    ComServer& server = ComServer::Instance();
    using UnRegisterTypeLibFn = HRESULT(WINAPI*)(REFGUID, WORD, WORD, LCID, SYSKIND);
    // The function is looked up at run time, so a system without it skips this step and still
    // removes the class entries. Its result is ignored for the same reason.
    if (HMODULE oleaut = GetModuleHandleA("oleaut32.dll")) {
      if (auto unregister = ExportOf<UnRegisterTypeLibFn>(oleaut, "UnRegisterTypeLib")) {
        const TypeLibAttr attr(server.TypeLib());
        unregister(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, attr->lcid, attr->syskind);
      }
    }
    server.ForEachFactory([](ClassFactory& f) { f.UpdateRegistry(false); });
  });
}

}  // namespace pravel::server
