#pragma once
// Path rules on ANSI paths in the system code page. They step over the trail
// bytes of double-byte characters, so a trail byte equal to "\" is never taken
// for a separator.
#include <string>
#include <string_view>

namespace pravel {

// "" stays ""; otherwise a path whose last character is not "\" gets one "\"
// appended. Never removes or doubles a separator.
std::string AppendBackslash(std::string_view path);

// The part after the last "\" or ":".
std::string ExtractFileName(std::string_view path);

// The part from the last "." that comes after the last "\" or ":", the dot
// included; "" when there is no such dot.
std::string ExtractFileExt(std::string_view path);

// The part up to and including the last "\" or ":".
std::string ExtractFilePath(std::string_view path);

}  // namespace pravel
