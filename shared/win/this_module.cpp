/*
 * Finds the module that holds this code by an address within it, and reads the file path of a
 * given module.
 */
#include "shared/win/this_module.h"

namespace pravel {

HMODULE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&ThisModule), &module);
  return module;
}

std::string ModuleFileName(HMODULE module) {
  char path[MAX_PATH] = {};
  DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
  // A result of MAX_PATH means the path was cut, so none is returned.
  return n && n < MAX_PATH ? std::string(path, n) : std::string();
}

std::wstring ModuleFileNameW(HMODULE module) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    // A full buffer means a cut path: try again with 520, 1040 and so on.
    path.resize(path.size() * 2);
  }
}

}  // namespace pravel
