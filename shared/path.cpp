/*
 * Splits and joins path text without touching the disk. The functions rest on LastDelimiter, which
 * scans from the start because a trail byte can be told only by the lead byte before it.
 */
#include "shared/path.h"

#include <windows.h>

namespace pravel {
namespace {

constexpr size_t kNone = std::string_view::npos;

// Offset of the last character (not trail byte) of `path` found in `chars`.
size_t LastDelimiter(std::string_view path, std::string_view chars) {
  size_t found = kNone;
  for (size_t i = 0; i < path.size(); ++i) {
    if (IsDBCSLeadByte(static_cast<BYTE>(path[i])) && i + 1 < path.size()) {
      ++i;
      continue;
    }
    if (chars.find(path[i]) != kNone) found = i;
  }
  return found;
}

}  // namespace

std::string AppendBackslash(std::string_view path) {
  std::string result(path);
  if (result.empty()) return result;
  // A path without a backslash gives kNone, which also differs from the last offset, so "C:"
  // becomes "C:\".
  if (LastDelimiter(path, "\\") != path.size() - 1) result += '\\';
  return result;
}

std::string ExtractFileName(std::string_view path) {
  size_t sep = LastDelimiter(path, "\\:");
  return std::string(sep == kNone ? path : path.substr(sep + 1));
}

std::string ExtractFileExt(std::string_view path) {
  size_t at = LastDelimiter(path, ".\\:");
  // The separators are searched along with the dot, so in "a.b\c" the last hit is the backslash
  // and the extension is empty.
  if (at == kNone || path[at] != '.') return {};
  return std::string(path.substr(at));
}

std::string ExtractFilePath(std::string_view path) {
  size_t sep = LastDelimiter(path, "\\:");
  return std::string(sep == kNone ? std::string_view{} : path.substr(0, sep + 1));
}

}  // namespace pravel
