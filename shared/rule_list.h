#pragma once
// The lists of the send rules ("never", "neverto"): entries separated by
// commas, semicolons or blanks, as people type lists, read the same way by
// the page and by the send.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pravel::rules {

// One entry as the rule keeps it, or nothing when the text is none.
using EntryParser = std::optional<std::string> (*)(std::string_view text);

// What ends an entry: a comma, a semicolon, a blank or another control
// character, and a double quote, which comma text puts around an entry
// holding a blank.
bool SeparatesEntries(char c);

// The text without the blanks and tabs around it.
std::string_view TrimBlanks(std::string_view text);

// The entries `parse` accepts, in their order, each once; what is no entry,
// typed or stored by hand, leaves the others as they are.
std::vector<std::string> ParseList(std::string_view text, EntryParser parse);

// The entries joined by `separator`; a list is stored joined by commas.
std::string JoinList(std::span<const std::string> entries, std::string_view separator = ",");

}  // namespace pravel::rules
