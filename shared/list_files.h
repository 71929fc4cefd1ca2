#pragma once
// ListFiles: the full path of every file that a search of a folder finds.
#include <string>
#include <vector>

namespace pravel {

// Files matching Mask directly in Folder, in the order the search returns
// them; with Recursive, also those of sub-folders whose own names match Mask.
// Folders themselves are never listed. A failing search gives an empty list.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& mask, bool recursive);

}  // namespace pravel
