#include "options/page_type_info.h"

#include <oleauto.h>

#include "shared/win/com_error.h"
#include "shared/win/own_type_library.h"

namespace pravel {

PageTypeInfo LoadPageTypeInfo(REFIID iid, REFCLSID clsid) {
  PageTypeInfo info;
  info.dispatch = OwnTypeInfo(iid);
  info.coclass = OwnTypeInfo(clsid);
  // A dual interface's dispatch side refers to its vtable side as implemented type -1.
  HREFTYPE vtable = 0;
  Check(info.dispatch->GetRefTypeOfImplType(static_cast<UINT>(-1), &vtable));
  Check(info.dispatch->GetRefTypeInfo(vtable, info.vtable.Put()));
  return info;
}

}  // namespace pravel
