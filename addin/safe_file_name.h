#pragma once
// Attachment names come from Outlook, that is from whoever wrote the mail or
// the file: they are outside input. Before one names a file in the work
// folder it is reduced to a plain file name that Windows can create there.
#include <string>
#include <string_view>

namespace pravel {

// The part after the last "\", "/" or ":", with every character that a file
// name cannot hold (control characters, < > " | ? *) and every trailing dot
// or blank replaced by "_", and "_" put after a reserved device name (CON,
// NUL, COM1, LPT1 ... with or without an extension). An empty result
// becomes "_". Double-byte aware: trail bytes are never taken for one of
// those characters.
std::string SafeFileName(std::string_view name);

// `name` in `folder` (ending in "\"), with "_" appended for as long as a file
// or folder of that name is there already.
std::string UniquePath(const std::string& folder, std::string name);

}  // namespace pravel
