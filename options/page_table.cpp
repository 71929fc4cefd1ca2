/*
 * Lists the page classes and derives a page's ProgID from its coclass in the module's own type
 * library.
 */
#include "options/page_table.h"

#include "PvOutlook_TLB.h"
#include "options/fPropetyPage.h"
#include "options/fRulesPage.h"
#include "shared/win/ansi.h"
#include "shared/win/own_type_library.h"

namespace pravel {
namespace {

// Gives constructors of different form types one function signature, so that each table row can
// hold a plain pointer.
template <class Form>
std::unique_ptr<PageForm> MakeForm(FormOwner& owner, IDispatch& control) {
  return std::make_unique<Form>(owner, control);
}

const PageClass kPages[] = {
    {&CLSID_ToolsOptionsPage, &IID_IToolsOptionsPage, L"Pravel", &MakeForm<TToolsOptionsPage>},
    {&CLSID_RulesPage, &IID_IRulesPage, L"Pravel Rules", &MakeForm<TRulesPage>},
};

}  // namespace

std::span<const PageClass> OptionsPages() { return kPages; }

std::wstring PageProgId(const PageClass& page) { return AnsiToWide(ProgIdOf(OwnTypeLibrary(), *page.clsid)); }

}  // namespace pravel
