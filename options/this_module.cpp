/*
 * Finds the module containing this code, and a module's path.
 */
#include "this_module.h"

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
  // A result of MAX_PATH means a truncated path, so it gives "" like a failure.
  return n && n < MAX_PATH ? std::string(path, n) : std::string();
}

}  // namespace pravel
