#include "options_page_registration.h"

#include "win/com_error.h"
#include "win/trace.h"
#include "win/variant.h"

namespace pravel {

namespace {

void AddPage(PropertyPages* pages, const wchar_t* progId, const wchar_t* title) noexcept {
  try {
    Variant page(Bstr{progId});
    Bstr caption(title);
    Check(pages->Add(page.Get(), caption.Get()));
  } catch (...) {
    TraceCaught("adding the options page");
  }
}

}  // namespace

void AddOptionsPage(PropertyPages* pages) noexcept {
  if (!pages) return;
  AddPage(pages, kOptionsPageProgId, kOptionsPageTitle);
  AddPage(pages, kRulesPageProgId, kRulesPageTitle);
}

}  // namespace pravel
