#pragma once
// The type library embedded as resource TYPELIB 1 in the module that holds
// this code: the add-in DLL, or a test program that links the resource. The
// module is found by the address of this code, so neither a file name nor the
// registry is consulted. It is loaded on first use and kept, with each type
// information asked for, until ReleaseOwnTypeLibrary; threads that ask at
// once share the one load. What a program never releases stays until it ends.
#include <oaidl.h>

#include <string>

#include "shared/win/com_ptr.h"

namespace pravel {

// The library, valid until ReleaseOwnTypeLibrary. Throws ComError when the
// module carries none.
ITypeLib* OwnTypeLibrary();
// The type information for one GUID of that library (an interface or
// coclass); throws ComError when it has none.
ComPtr<ITypeInfo> OwnTypeInfo(const GUID& guid);
// Lets go of the library and its type information, as the module shuts down
// (never at process exit, when COM may be gone); a later use loads them anew.
void ReleaseOwnTypeLibrary();

// A class's ProgID as a type library names it: the library's name, ".", the
// coclass's name ("PvOutlook.ToolsOptionsPage"). Raises ComError when the
// library has no such class.
std::string ProgIdOf(ITypeLib* library, REFCLSID clsid);

}  // namespace pravel
