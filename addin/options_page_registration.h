#pragma once
// The add-in's answer to OptionsPagesAdd: a tab in Outlook's options dialog
// for each options page, in the order of the table of pages ("Pravel", then
// "Pravel Rules"), each added by its page control's ProgID.
#include "hostapi/Outlook_TLB.h"

namespace pravel {

// Adds every page to `pages`; a null `pages` does nothing. Every failure is
// swallowed: Outlook then opens its dialog without that page, and nothing is
// shown. A page that fails does not keep the others out.
void AddOptionsPage(PropertyPages* pages) noexcept;

}  // namespace pravel
