#pragma once
// Paths in the form the wide Windows calls take beyond MAX_PATH (260
// characters): "\\?\C:\..." for a drive, "\\?\UNC\server\share\..." for a
// share.
#include <string>
#include <string_view>

namespace pravel {

// `path` as such a long path. It is made full first, as Windows makes every
// path it is given: relative to the current folder, "/" as "\", "." and ".."
// resolved, trailing dots and blanks of the last name dropped; a "\\?\" path is
// taken exactly as written, so it must already name the file Windows would
// open. A path in that form already, or a device path ("\\.\"), stays as it
// is; so does one Windows cannot make full (""), so that the call it is handed
// to reports why.
std::wstring LongPath(std::wstring_view path);

}  // namespace pravel
