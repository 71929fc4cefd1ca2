#include "shared/send_rules.h"

#include <algorithm>

#include "shared/never_to.h"
#include "shared/path.h"
#include "shared/rule_list.h"
#include "shared/settings.h"
#include "shared/win/text.h"

namespace pravel::rules {
std::optional<uint64_t> ParseDigits(std::string_view text) {
  if (text.empty()) return std::nullopt;
  uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    n = n > (UINT64_MAX - digit) / 10 ? UINT64_MAX : n * 10 + digit;
  }
  return n;
}

std::optional<int> ParseMinSaving(std::string_view text) {
  auto n = ParseDigits(text);
  if (!n || *n > static_cast<uint64_t>(kMaxMinSaving)) return std::nullopt;
  return static_cast<int>(*n);
}

std::optional<uint32_t> ParseMinSize(std::string_view text) {
  auto n = ParseDigits(text);
  if (!n) return std::nullopt;
  return static_cast<uint32_t>(std::min<uint64_t>(*n, kMaxMinSize));
}

std::optional<std::string> ParseExtension(std::string_view text) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '.') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (SeparatesEntries(c) || std::string_view(".\\/:*?<>|").find(c) != std::string_view::npos) return std::nullopt;
  }
  return LowerAscii(text);
}

std::vector<std::string> ParseNever(std::string_view text) { return ParseList(text, &ParseExtension); }

SendRules ReadSendRules() {
  SendRules rules;
  try {
    if (auto text = settings::Read(settings::kMinSaving).text)
      rules.minSaving = ParseMinSaving(*text).value_or(kDefaultMinSaving);
    if (auto text = settings::Read(settings::kMinSize).text)
      rules.minSize = ParseMinSize(*text).value_or(kDefaultMinSize);
    if (auto text = settings::Read(settings::kNever).text) rules.never = ParseNever(*text);
    if (auto text = settings::Read(settings::kNeverTo).text) rules.neverTo = ParseNeverTo(*text);
  } catch (...) {
    return SendRules{};
  }
  return rules;
}

void WriteMinSaving(int percent) { settings::WriteUser(settings::kMinSaving, std::to_string(percent)); }

void WriteMinSize(uint32_t kilobytes) { settings::WriteUser(settings::kMinSize, std::to_string(kilobytes)); }

void WriteNever(std::span<const std::string> extensions) { settings::WriteUser(settings::kNever, JoinList(extensions)); }

void WriteNeverTo(std::span<const std::string> entries) { settings::WriteUser(settings::kNeverTo, JoinList(entries)); }

}  // namespace pravel::rules
