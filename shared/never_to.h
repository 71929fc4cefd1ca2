#pragma once
// "neverto": the recipients whose mail always goes as it came, since many
// mail systems refuse archives. A list of entries separated by commas (or
// semicolons and blanks, as address lists are typed):
//   "ann@example.com"  that address
//   "@example.org"     every address of that domain
//   ".example.org"     that domain and every sub-domain of it
// Letter case (A to Z) is ignored. An entry that is none of these is skipped,
// as the page and the send read the list alike.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pravel::rules {

// One entry as typed: blanks around it dropped, lowered; nothing when it is
// neither an address with one "@" nor a domain after "@" or ".".
std::optional<std::string> ParseNeverToEntry(std::string_view text);
// The entries of the list, in their order, each once.
std::vector<std::string> ParseNeverTo(std::string_view text);

// The entries as addresses are compared with them, converted once for all
// the recipients of a send.
std::vector<std::wstring> WideEntries(std::span<const std::string> entries);
// Whether a recipient's SMTP address is one that an entry names.
bool NeverToMatches(std::span<const std::wstring> entries, std::wstring_view address);

}  // namespace pravel::rules
