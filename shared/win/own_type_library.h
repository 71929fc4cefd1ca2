#pragma once
// The type library embedded as resource TYPELIB 1 in the module that holds
// this code: the add-in DLL, or a test program that links the resource. The
// module is found by the address of this code, so neither a file name nor the
// registry is consulted.
#include <oaidl.h>

#include <string>

#include "win/com_ptr.h"

namespace pravel {

// Throws ComError when the module carries no type library.
ComPtr<ITypeLib> LoadOwnTypeLibrary();
// The type information for one GUID of that library (an interface or coclass).
ComPtr<ITypeInfo> OwnTypeInfo(const GUID& guid);

// A class's ProgID as a type library names it: the library's name, ".", the
// coclass's name ("PvOutlook.ToolsOptionsPage"). Raises ComError when the
// library has no such class.
std::string ProgIdOf(ITypeLib* library, REFCLSID clsid);

}  // namespace pravel
