#pragma once
// The module that holds the calling code: the DLL for code linked into a DLL,
// the program for code linked into a program. Found by the address of this
// code, so no file name is assumed.
#include <windows.h>

#include <string>

namespace pravel {

HMODULE ThisModule();
// The full path of a module's file ("" when it cannot be had); null names the program.
std::string ModuleFileName(HMODULE module);
// The same as UTF-16, which keeps characters outside the code page (for OLE).
std::wstring ModuleFileNameW(HMODULE module);

}  // namespace pravel
