#include "win/own_type_library.h"

#include <windows.h>

#include <string>

#include "win/com_error.h"

namespace pravel {
namespace {

// The module's path as UTF-16, the form LoadTypeLibEx takes (the ANSI name
// would lose characters outside the code page).
std::wstring OwnModulePath() {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(&OwnModulePath), &module))
    throw ComError(HRESULT_FROM_WIN32(GetLastError()));
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) throw ComError(HRESULT_FROM_WIN32(GetLastError()));
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

ComPtr<ITypeLib> LoadOwnTypeLibrary() {
  ComPtr<ITypeLib> library;
  Check(LoadTypeLibEx(OwnModulePath().c_str(), REGKIND_NONE, library.Put()));
  return library;
}

ComPtr<ITypeInfo> OwnTypeInfo(const GUID& guid) {
  ComPtr<ITypeInfo> info;
  Check(LoadOwnTypeLibrary()->GetTypeInfoOfGuid(guid, info.Put()));
  return info;
}

}  // namespace pravel
