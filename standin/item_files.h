#pragma once
// Whole-file reads and writes for the stand-in's attachments, answering as
// Outlook does with an HRESULT. Paths are UTF-8.
#include <windows.h>

#include <string>
#include <vector>

namespace pravel::standin {

HRESULT ReadWholeFile(const std::string& path, std::string& content);
// Creates the file new, replacing one of that name.
HRESULT WriteWholeFile(const std::string& path, const std::string& content);
// Creates a folder; one that is there already is no failure.
HRESULT MakeFolder(const std::string& path);
// The full paths of the files directly in `folder`, sorted; none when it
// cannot be searched.
std::vector<std::string> FilesIn(const std::string& folder);

}  // namespace pravel::standin
