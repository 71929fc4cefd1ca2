#include "send_rules.h"

#include <windows.h>

#include "path.h"
#include "settings.h"
#include "text/comma_text.h"

namespace pravel::rules {
namespace {

std::optional<uint64_t> ParseNumber(std::string_view text, uint64_t max) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  if (n > max) return std::nullopt;
  return n;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A value of the settings key, or nothing when it is missing or no string.
std::optional<std::string> ReadValue(const RegistryAccessor& key, const char* name) {
  try {
    std::string text = key.ReadString(name);
    if (text.empty()) return std::nullopt;
    return text;
  } catch (const RegistryError&) {
    return std::nullopt;
  }
}

void Write(const char* name, const std::string& text) {
  RegistryAccessor key = settings::Open(KEY_WRITE);
  key.WriteString(name, text);
}

}  // namespace

std::optional<int> ParseMinSaving(std::string_view text) {
  auto n = ParseNumber(text, kMaxMinSaving);
  if (!n) return std::nullopt;
  return static_cast<int>(*n);
}

std::optional<uint32_t> ParseMinSize(std::string_view text) {
  auto n = ParseNumber(text, kMaxMinSize);
  if (!n) return std::nullopt;
  return static_cast<uint32_t>(*n);
}

std::optional<std::string> ParseExtension(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '.') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  for (unsigned char c : text) {
    if (c < 0x20 || std::string_view(".\\/:*?\"<>|,").find(static_cast<char>(c)) != std::string_view::npos)
      return std::nullopt;
  }
  return LowerAscii(text);
}

std::optional<std::vector<std::string>> ParseNever(std::string_view text) {
  std::vector<std::string> never;
  for (const std::string& entry : ReadCommaText(text)) {
    if (entry.empty()) continue;
    // Stored entries have no dots; one with a dot was not written by the page.
    if (entry.find('.') != std::string::npos) return std::nullopt;
    std::optional<std::string> extension = ParseExtension(entry);
    if (!extension) return std::nullopt;
    never.push_back(*extension);
  }
  return never;
}

SendRules ReadSendRules() {
  SendRules rules;
  try {
    RegistryAccessor key = settings::Open(KEY_READ);
    if (auto text = ReadValue(key, kMinSavingValue))
      rules.minSaving = ParseMinSaving(*text).value_or(kDefaultMinSaving);
    if (auto text = ReadValue(key, kMinSizeValue)) rules.minSize = ParseMinSize(*text).value_or(kDefaultMinSize);
    if (auto text = ReadValue(key, kNeverValue)) rules.never = ParseNever(*text).value_or(std::vector<std::string>{});
  } catch (...) {
    return SendRules{};
  }
  return rules;
}

void WriteMinSaving(int percent) { Write(kMinSavingValue, std::to_string(percent)); }

void WriteMinSize(uint32_t kilobytes) { Write(kMinSizeValue, std::to_string(kilobytes)); }

void WriteNever(std::span<const std::string> extensions) {
  Write(kNeverValue, WriteCommaText(std::vector<std::string>(extensions.begin(), extensions.end())));
}

}  // namespace pravel::rules
