#pragma once
// The add-in's answer to OptionsPagesAdd: the "Pravel" tab of Outlook's
// options dialog and the "Pravel Rules" tab after it, each added by its
// page control's ProgID.
#include "Outlook_TLB.h"

namespace pravel {

inline constexpr wchar_t kOptionsPageProgId[] = L"PvOutlook.ToolsOptionsPage";
inline constexpr wchar_t kOptionsPageTitle[] = L"Pravel";
inline constexpr wchar_t kRulesPageProgId[] = L"PvOutlook.RulesPage";
inline constexpr wchar_t kRulesPageTitle[] = L"Pravel Rules";

// Adds both pages to `pages`, "Pravel" first; a null `pages` does nothing.
// Every failure is swallowed: Outlook then opens its dialog without that
// page, and nothing is shown. A page that fails does not keep the other out.
void AddOptionsPage(PropertyPages* pages) noexcept;

}  // namespace pravel
