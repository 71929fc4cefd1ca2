/*
 * Turns each entry of the page table into one Add call on Outlook's collection of pages.
 */
#include "addin/options_page_registration.h"

#include "options/page_table.h"
#include "shared/win/com_error.h"
#include "shared/win/trace.h"
#include "shared/win/variant.h"

namespace pravel {

namespace {

// The catch surrounds a single page, so the caller's loop goes on; an exception leaving a noexcept
// function would end Outlook's process.
void AddPage(PropertyPages* pages, const PageClass& pageClass) noexcept {
  try {
    Variant page = Variant::FromWide(PageProgId(pageClass));
    Bstr caption(pageClass.title);
    Check(pages->Add(page.Get(), caption.Get()));
  } catch (...) {
    TraceCaught("adding the options page");
  }
}

}  // namespace

void AddOptionsPage(PropertyPages* pages) noexcept {
  if (!pages) return;
  for (const PageClass& page : OptionsPages()) AddPage(pages, page);
}

}  // namespace pravel
