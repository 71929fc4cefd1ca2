#include "send_rule_decisions.h"

#include <algorithm>

#include "win/ansi.h"

namespace pravel {

bool StaysByRule(std::wstring_view name, const rules::SendRules& rules) {
  const size_t start = name.find_last_of(L"\\:");
  const size_t dot = name.rfind(L'.');
  if (dot == std::wstring_view::npos || (start != std::wstring_view::npos && dot < start)) return false;
  std::wstring extension(name.substr(dot + 1));
  if (extension.empty()) return false;
  for (wchar_t& c : extension) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  // The list's entries are lower case already.
  return std::any_of(rules.never.begin(), rules.never.end(),
                     [&](const std::string& entry) { return AnsiToWide(entry) == extension; });
}

bool WorthMerging(uint64_t bytes, const rules::SendRules& rules) {
  return bytes >= static_cast<uint64_t>(rules.minSize) * 1024;
}

bool WorthAttaching(uint64_t mergedBytes, uint64_t archiveBytes, const rules::SendRules& rules) {
  if (rules.minSaving <= 0) return true;
  if (archiveBytes >= mergedBytes) return false;
  // In long double the products of byte counts and percents stay exact.
  const long double saved = static_cast<long double>(mergedBytes - archiveBytes);
  return saved * 100 >= static_cast<long double>(mergedBytes) * rules.minSaving;
}

}  // namespace pravel
