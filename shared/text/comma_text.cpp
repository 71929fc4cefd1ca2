#include "shared/text/comma_text.h"

namespace pravel {
namespace {

bool IsBlank(char c) { return c >= 0x01 && c <= 0x20; }

bool NeedsQuotes(const std::string& item) {
  for (char c : item) {
    if (c == ',' || c == '"' || IsBlank(c)) return true;
  }
  return false;
}

}  // namespace

std::string WriteCommaText(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    const std::string& item = items[i];
    // An empty last item is quoted: a comma at the end adds no item.
    const bool quoted = NeedsQuotes(item) || (item.empty() && i + 1 == items.size());
    if (!quoted) {
      out += item;
      continue;
    }
    out += '"';
    for (char c : item) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

std::vector<std::string> ReadCommaText(std::string_view text) {
  std::vector<std::string> items;
  size_t p = 0;
  const size_t n = text.size();
  // A zero ends the text, as it ends the C string the engine hands out.
  auto at = [&](size_t i) { return i < n ? text[i] : '\0'; };
  auto skipBlanks = [&] {
    while (IsBlank(at(p))) ++p;
  };

  skipBlanks();
  while (at(p) != '\0') {
    std::string item;
    if (at(p) == '"') {
      ++p;
      for (;;) {
        char c = at(p);
        if (c == '\0') break;
        ++p;
        if (c == '"') {
          if (at(p) != '"') break;
          ++p;
        }
        item += c;
      }
    } else {
      while (at(p) != '\0' && !IsBlank(at(p)) && at(p) != ',') item += text[p++];
    }
    items.push_back(std::move(item));
    skipBlanks();
    if (at(p) == ',') {
      ++p;
      skipBlanks();
    }
  }
  return items;
}

}  // namespace pravel
