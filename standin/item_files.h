#pragma once
// Whole-file reads and writes for the stand-in's attachments, answering as
// Outlook does with an HRESULT.
#include <windows.h>

#include <string>

namespace pravel::standin {

HRESULT ReadWholeFile(const std::string& path, std::string& content);
// Creates the file new, replacing one of that name.
HRESULT WriteWholeFile(const std::string& path, const std::string& content);

}  // namespace pravel::standin
