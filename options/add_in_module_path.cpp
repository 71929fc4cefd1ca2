/*
 * Holds one process-wide path, empty before start-up and after shutdown.
 */
#include "options/add_in_module_path.h"

#include <windows.h>

namespace pravel {
namespace {

std::string g_addInModulePath;

}  // namespace

void OptionsPageStartup() {
  char path[MAX_PATH] = {};
  DWORD n = GetModuleFileNameA(GetModuleHandleA(kAddInModuleName), path, MAX_PATH);
  // A return of MAX_PATH means a truncated path, so nothing is kept.
  g_addInModulePath.assign(path, n < MAX_PATH ? n : 0);
}

void OptionsPageShutdown() { g_addInModulePath.clear(); }

const std::string& AddInModulePath() { return g_addInModulePath; }

}  // namespace pravel
