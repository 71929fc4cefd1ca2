#include "send_rule_decisions.h"

#include <algorithm>

#include "path.h"

namespace pravel {

bool StaysByRule(std::string_view name, const rules::SendRules& rules) {
  const std::string extension = ExtractFileExt(name);
  if (extension.size() < 2) return false;
  const std::string wanted = LowerAscii(std::string_view(extension).substr(1));
  return std::find(rules.never.begin(), rules.never.end(), wanted) != rules.never.end();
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
