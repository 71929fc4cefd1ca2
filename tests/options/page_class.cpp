#include "page_class.h"

#include "PvOutlook_TLB.h"
#include "page_control.h"

namespace pravel::test {

RegisteredPageClass::RegisteredPageClass() : RegisteredClass(kPageProgId, CLSID_ToolsOptionsPage, CreateToolsOptionsPage) {}

}  // namespace pravel::test
