#pragma once
// Comma text: the list format in which the engine hands out its archive type
// names and takes the files to merge.
#include <string>
#include <string_view>
#include <vector>

namespace pravel {

// Items joined by ","; an item holding a comma, a double quote or a character
// from 0x01 to 0x20 is quoted, its double quotes doubled. A list of one empty
// item is written as "" so that it reads back as one item.
std::string WriteCommaText(const std::vector<std::string>& items);

// Characters 0x01 to 0x20 around items are skipped; an unquoted item ends at a
// comma or at such a character; a quoted item keeps them ("" is one quote) and
// runs to the end of the text when its closing quote is missing; a comma at
// the very end adds an empty item.
std::vector<std::string> ReadCommaText(std::string_view text);

}  // namespace pravel
