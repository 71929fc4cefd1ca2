#include "shared/never_to.h"

#include <algorithm>

#include "shared/rule_list.h"
#include "shared/win/ansi.h"
#include "shared/win/text.h"

namespace pravel::rules {
namespace {

// A character that an address as people type it never holds.
bool Refused(char c) { return SeparatesEntries(c) || std::string_view("()<>[]\\:").find(c) != std::string_view::npos; }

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
  text = TrimBlanks(text);
  if (text.empty() || std::any_of(text.begin(), text.end(), Refused)) return std::nullopt;
  const size_t at = text.find('@');
  if (text.front() == '.' || at == 0) {
    if (!IsDomain(text.substr(1))) return std::nullopt;
  } else if (at == std::string_view::npos || !IsDomain(text.substr(at + 1))) {
    return std::nullopt;
  }
  return LowerAscii(text);
}

std::vector<std::string> ParseNeverTo(std::string_view text) { return ParseList(text, &ParseNeverToEntry); }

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
