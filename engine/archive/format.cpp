#include "archive/format.h"

namespace ostrel {
namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 'a' + 'A') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<ArchiveFormat> FormatForPath(std::string_view path) {
  // The extension follows the last dot of the last path component. A dot is
  // never the trail byte of a double-byte character, and three letters after
  // it match only as single bytes, so ANSI paths need no special care here.
  size_t dot = path.find_last_of(".\\/:");
  if (dot == std::string_view::npos || path[dot] != '.') return std::nullopt;
  std::string_view ext = path.substr(dot + 1);
  for (ArchiveFormat f : kAllFormats) {
    if (SameLetters(ext, FormatName(f))) return f;
  }
  return std::nullopt;
}

const char* FormatName(ArchiveFormat format) {
  switch (format) {
    case ArchiveFormat::kZip:
      return "ZIP";
    case ArchiveFormat::kTar:
      return "TAR";
    case ArchiveFormat::kTgz:
      return "TGZ";
  }
  return "";
}

}  // namespace ostrel
