/*
 * Ties each page's ProgID and CLSID to the fixture function that creates it, passing all three to
 * the RegisteredClass constructor.
 */
#include "tests/options/page_class.h"

#include "PvOutlook_TLB.h"
#include "tests/options/page_fixture.h"

namespace pravel::test {

RegisteredRulesPageClass::RegisteredRulesPageClass()
    : RegisteredClass(kRulesPageProgId, CLSID_RulesPage, CreateRulesPage) {}

RegisteredPageClass::RegisteredPageClass() : RegisteredClass(kPageProgId, CLSID_ToolsOptionsPage, CreateToolsOptionsPage) {}

}  // namespace pravel::test
