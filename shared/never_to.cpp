#include "shared/never_to.h"

#include <algorithm>

#include "shared/win/ansi.h"
#include "shared/win/text.h"

namespace pravel::rules {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// What ends an entry: a comma, a semicolon, a blank or another control
// character, and a double quote, which comma text puts around an entry.
bool Separates(char c) { return static_cast<unsigned char>(c) <= 0x20 || c == ',' || c == ';' || c == '"'; }

// A character that an address as people type it never holds.
bool Refused(char c) { return Separates(c) || std::string_view("()<>[]\\:").find(c) != std::string_view::npos; }

// A domain: labels separated by single dots, none of them empty, no "@".
bool IsDomain(std::string_view text) {
  if (text.empty() || text.front() == '.' || text.back() == '.') return false;
  return text.find('@') == std::string_view::npos && text.find("..") == std::string_view::npos;
}

template <class Char>
bool EndsWith(std::basic_string_view<Char> text, std::basic_string_view<Char> end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::optional<std::string> ParseNeverToEntry(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (text.empty() || std::any_of(text.begin(), text.end(), Refused)) return std::nullopt;
  const size_t at = text.find('@');
  if (text.front() == '.' || at == 0) {
    if (!IsDomain(text.substr(1))) return std::nullopt;
  } else if (at == std::string_view::npos || !IsDomain(text.substr(at + 1))) {
    return std::nullopt;
  }
  return LowerAscii(text);
}

std::vector<std::string> ParseNeverTo(std::string_view text) {
  std::vector<std::string> entries;
  for (size_t start = 0; start < text.size();) {
    size_t end = start;
    while (end < text.size() && !Separates(text[end])) ++end;
    if (auto entry = ParseNeverToEntry(text.substr(start, end - start));
        entry && std::find(entries.begin(), entries.end(), *entry) == entries.end())
      entries.push_back(std::move(*entry));
    start = end + 1;
  }
  return entries;
}

std::string JoinNeverTo(std::span<const std::string> entries) {
  std::string text;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i) text += ',';
    text += entries[i];
  }
  return text;
}

bool NeverToMatches(std::span<const std::string> entries, std::wstring_view address) {
  const std::wstring lowered = LowerAscii(address);
  const std::wstring_view whole(lowered);
  const size_t at = whole.rfind(L'@');
  if (at == std::wstring_view::npos || at == 0) return false;
  const std::wstring_view domain = whole.substr(at + 1);
  for (const std::string& entry : entries) {
    const std::wstring wide = AnsiToWide(entry);
    const std::wstring_view e(wide);
    if (e.empty()) continue;
    if (e.front() == L'@'   ? domain == e.substr(1)
        : e.front() == L'.' ? domain == e.substr(1) || EndsWith(domain, e)
                            : whole == e)
      return true;
  }
  return false;
}

}  // namespace pravel::rules
