/*
 * Turns stored setting text into the send rules and writes rules back as text. ReadSendRules reads
 * each value through the settings' layers and hands it to its reader, which parses it or takes the
 * default. The number parsers also decide in settings.cpp whether a layer's value counts, so
 * changing what they accept changes which layer wins.
 */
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
    // Tests before multiplying, so n never wraps. After 1844674407370955161 a digit 5 gives
    // exactly UINT64_MAX; a 6 lowers the bound to 1844674407370955160 and n goes to UINT64_MAX,
    // where it stays.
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
  // Clamped before narrowing: 4294967296 would otherwise become 0 and switch the rule off.
  return static_cast<uint32_t>(std::min<uint64_t>(*n, kMaxMinSize));
}

std::optional<std::string> ParseExtension(std::string_view text) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '.') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    // A dot inside is refused too: ".gz" gives "gz", but "tar.gz" gives nothing.
    if (SeparatesEntries(c) || std::string_view(".\\/:*?<>|").find(c) != std::string_view::npos) return std::nullopt;
  }
  return LowerAscii(text);
}

std::vector<std::string> ParseNever(std::string_view text) { return ParseList(text, &ParseExtension); }

int MinSavingOf(const settings::InForce& value) {
  return value.text ? ParseMinSaving(*value.text).value_or(kDefaultMinSaving) : kDefaultMinSaving;
}

uint32_t MinSizeOf(const settings::InForce& value) {
  return value.text ? ParseMinSize(*value.text).value_or(kDefaultMinSize) : kDefaultMinSize;
}

std::vector<std::string> NeverOf(const settings::InForce& value) {
  return value.text ? ParseNever(*value.text) : std::vector<std::string>{};
}

std::vector<std::string> NeverToOf(const settings::InForce& value) {
  return value.text ? ParseNeverTo(*value.text) : std::vector<std::string>{};
}

SendRules ReadSendRules() {
  try {
    // The initializers follow the order of SendRules' members.
    return {MinSavingOf(settings::Read(settings::kMinSaving)), MinSizeOf(settings::Read(settings::kMinSize)),
            NeverOf(settings::Read(settings::kNever)), NeverToOf(settings::Read(settings::kNeverTo))};
  } catch (...) {
    // One failure gives the defaults for all four rules, including those already read.
    return SendRules{};
  }
}

void WriteMinSaving(int percent) { settings::WriteUser(settings::kMinSaving, std::to_string(percent)); }

void WriteMinSize(uint32_t kilobytes) { settings::WriteUser(settings::kMinSize, std::to_string(kilobytes)); }

void WriteNever(std::span<const std::string> extensions) { settings::WriteUser(settings::kNever, JoinList(extensions)); }

void WriteNeverTo(std::span<const std::string> entries) { settings::WriteUser(settings::kNeverTo, JoinList(entries)); }

}  // namespace pravel::rules
