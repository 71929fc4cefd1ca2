#pragma once
// The add-in's answer to OptionsPagesAdd: the "Pravel" tab of Outlook's
// options dialog, added by the options page control's ProgID.
#include "Outlook_TLB.h"

namespace pravel {

inline constexpr wchar_t kOptionsPageProgId[] = L"PvOutlook.ToolsOptionsPage";
inline constexpr wchar_t kOptionsPageTitle[] = L"Pravel";

// Adds the page to `pages`; a null `pages` does nothing. Every failure is
// swallowed: Outlook then opens its dialog without the page, and nothing is shown.
void AddOptionsPage(PropertyPages* pages) noexcept;

}  // namespace pravel
