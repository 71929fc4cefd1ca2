#pragma once
// The type information of an options page control, from the type library
// that the module holding this code carries as resource TYPELIB 1 (loaded
// once, win/own_type_library.h).
#include <oaidl.h>

#include "shared/win/com_ptr.h"

namespace pravel {

struct PageTypeInfo {
  ComPtr<ITypeInfo> dispatch;  // its dispatch interface, as callers of IDispatch see it
  ComPtr<ITypeInfo> vtable;    // the same interface's vtable side, for DispInvoke
  ComPtr<ITypeInfo> coclass;   // its coclass
};

// The page's dual interface `iid` and its coclass `clsid`. Raises ComError
// when the type library or one of the types is missing.
PageTypeInfo LoadPageTypeInfo(REFIID iid, REFCLSID clsid);

}  // namespace pravel
