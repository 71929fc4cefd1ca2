#pragma once
// Comma text: the list format in which the engine hands out its archive type
// names and takes the files to merge.
#include <string>
#include <string_view>
#include <vector>

namespace pravel {

// Items joined by ","; an item holding a comma, a double quote or a character
// from 0x01 to 0x20 is quoted, its double quotes doubled. An empty last item
// is written as "" so that it reads back (a list of one empty item too).
std::string WriteCommaText(const std::vector<std::string>& items);

// Characters 0x01 to 0x20 around items are skipped; an unquoted item ends at a
// comma or at such a character; a quoted item keeps them ("" is one quote) and
// runs to the end of the text when its closing quote is missing. Nothing after
// the last comma but blanks, or nothing at all, is no item: "a," and "a, "
// are both the list of "a".
std::vector<std::string> ReadCommaText(std::string_view text);

}  // namespace pravel
