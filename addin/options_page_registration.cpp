#include "options_page_registration.h"

#include "win/com_error.h"
#include "win/trace.h"
#include "win/variant.h"

namespace pravel {

void AddOptionsPage(PropertyPages* pages) noexcept {
  if (!pages) return;
  try {
    Variant page(Bstr{kOptionsPageProgId});
    Bstr title(kOptionsPageTitle);
    Check(pages->Add(page.Get(), title.Get()));
  } catch (...) {
    TraceCaught("adding the options page");
  }
}

}  // namespace pravel
