#include "addin/send_rule_decisions.h"

#include <algorithm>

#include "shared/win/ansi.h"
#include "shared/win/text.h"

namespace pravel {

bool StaysByRule(std::wstring_view name, const rules::SendRules& rules) {
  const std::wstring extension = LowerAscii(ExtensionOf(name));
  if (extension.empty()) return false;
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
