#pragma once
#include <windows.h>

#include <string>

namespace pravel {

// The system's text for a Win32 error or an HRESULT, in the ANSI code page,
// without its line end; "" when the system has none.
std::string SystemMessage(DWORD code);

}  // namespace pravel
