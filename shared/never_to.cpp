/*
 * Parses the typed list of excluded recipients and tests addresses against it. ParseNeverTo runs
 * ParseNeverToEntry on the list's entries, WideEntries converts the results, and NeverToMatches
 * compares them with a recipient. Parsing lowers the entries, and matching relies on that, since
 * it lowers only the address.
 */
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

}  // namespace

std::optional<std::string> ParseNeverToEntry(std::string_view text) {
  text = TrimBlanks(text);
  if (text.empty() || std::any_of(text.begin(), text.end(), Refused)) return std::nullopt;
  const size_t at = text.find('@');
  if (text.front() == '.' || at == 0) {
    // Dropping the first character leaves the domain, so "@" alone fails as empty and ".a@b" fails
    // on its "@".
    if (!IsDomain(text.substr(1))) return std::nullopt;
  } else if (at == std::string_view::npos || !IsDomain(text.substr(at + 1))) {
    // The split is at the first "@", so "a@b@c" is refused because its domain part "b@c" still
    // holds one.
    return std::nullopt;
  }
  return LowerAscii(text);
}

std::vector<std::string> ParseNeverTo(std::string_view text) { return ParseList(text, &ParseNeverToEntry); }

std::vector<std::wstring> WideEntries(std::span<const std::string> entries) {
  std::vector<std::wstring> wide;
  for (const std::string& entry : entries) wide.push_back(AnsiToWide(entry));
  return wide;
}

bool NeverToMatches(std::span<const std::wstring> entries, std::wstring_view address) {
  const std::wstring lowered = LowerAscii(address);
  const std::wstring_view whole(lowered);
  // The last "@" starts the domain; an address without one, or with nothing before it, matches no
  // entry.
  const size_t at = whole.rfind(L'@');
  if (at == std::wstring_view::npos || at == 0) return false;
  const std::wstring_view domain = whole.substr(at + 1);
  for (const std::wstring& entry : entries) {
    const std::wstring_view e(entry);
    if (e.empty()) continue;
    // ".example.org" matches "example.org" by the first test and "mail.example.org" by the second,
    // but not "badexample.org", because the leading dot is part of the compared ending.
    if (e.front() == L'@'   ? domain == e.substr(1)
        : e.front() == L'.' ? domain == e.substr(1) || domain.ends_with(e)
                            : whole == e)
      return true;
  }
  return false;
}

}  // namespace pravel::rules
