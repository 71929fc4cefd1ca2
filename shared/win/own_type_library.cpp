#include "win/own_type_library.h"

#include <oleauto.h>

#include "win/bstr.h"
#include "win/com_error.h"
#include "win/this_module.h"

namespace pravel {

ComPtr<ITypeLib> LoadOwnTypeLibrary() {
  const std::wstring path = ModuleFileNameW(ThisModule());
  if (path.empty()) throw ComError(HRESULT_FROM_WIN32(GetLastError()));
  ComPtr<ITypeLib> library;
  Check(LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.Put()));
  return library;
}

ComPtr<ITypeInfo> OwnTypeInfo(const GUID& guid) {
  ComPtr<ITypeInfo> info;
  Check(LoadOwnTypeLibrary()->GetTypeInfoOfGuid(guid, info.Put()));
  return info;
}

std::string ProgIdOf(ITypeLib* library, REFCLSID clsid) {
  Bstr server;
  Check(library->GetDocumentation(-1, server.Put(), nullptr, nullptr, nullptr));
  ComPtr<ITypeInfo> info;
  Check(library->GetTypeInfoOfGuid(clsid, info.Put()));
  Bstr name;
  Check(info->GetDocumentation(MEMBERID_NIL, name.Put(), nullptr, nullptr, nullptr));
  return server.ToAnsi() + "." + name.ToAnsi();
}

}  // namespace pravel
