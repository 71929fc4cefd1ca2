/*
 * Cuts list text into entries and joins entries back into text. ParseList finds the pieces, and
 * the caller's parser decides what each becomes.
 */
#include "shared/rule_list.h"

#include <algorithm>

namespace pravel::rules {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool SeparatesEntries(char c) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed and would end
  // entries.
  return static_cast<unsigned char>(c) <= 0x20 || c == ',' || c == ';' || c == '"';
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::string> ParseList(std::string_view text, EntryParser parse) {
  std::vector<std::string> entries;
  for (size_t start = 0; start < text.size();) {
    size_t end = start;
    while (end < text.size() && !SeparatesEntries(text[end])) ++end;
    // Adjacent separators give an empty piece, which `parse` must refuse. Duplicates are compared
    // after parsing: with ParseExtension ".ZIP, zip" gives one "zip".
    if (auto entry = parse(text.substr(start, end - start));
        entry && std::find(entries.begin(), entries.end(), *entry) == entries.end())
      entries.push_back(std::move(*entry));
    start = end + 1;
  }
  return entries;
}

std::string JoinList(std::span<const std::string> entries, std::string_view separator) {
  std::string text;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i) text += separator;
    text += entries[i];
  }
  return text;
}

}  // namespace pravel::rules
