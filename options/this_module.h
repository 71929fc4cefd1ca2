#pragma once
// The module that holds this code: OstrelAddIn.dll in the product, the test
// program in tests. Its resources carry the page's pictures and the type library.
#include <windows.h>

#include <string>

namespace pravel {

HMODULE ThisModule();
// The full path of a module's file ("" when it cannot be had).
std::string ModuleFileName(HMODULE module);

}  // namespace pravel
