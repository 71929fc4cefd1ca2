#include "page_type_info.h"

#include <oleauto.h>

#include "PvOutlook_TLB.h"
#include "this_module.h"
#include "win/ansi.h"
#include "win/com_error.h"

namespace pravel {

PageTypeInfo LoadPageTypeInfo() {
  ComPtr<ITypeLib> library;
  Check(LoadTypeLibEx(AnsiToWide(ModuleFileName(ThisModule())).c_str(), REGKIND_NONE, library.Put()));
  PageTypeInfo info;
  Check(library->GetTypeInfoOfGuid(IID_IToolsOptionsPage, info.dispatch.Put()));
  Check(library->GetTypeInfoOfGuid(CLSID_ToolsOptionsPage, info.coclass.Put()));
  // A dual interface's dispatch side refers to its vtable side as implemented type -1.
  HREFTYPE vtable = 0;
  Check(info.dispatch->GetRefTypeOfImplType(static_cast<UINT>(-1), &vtable));
  Check(info.dispatch->GetRefTypeInfo(vtable, info.vtable.Put()));
  return info;
}

}  // namespace pravel
