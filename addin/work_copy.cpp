#include "work_copy.h"

#include <windows.h>

namespace pravel {

bool LinkOrCopy(const std::string& source, const std::string& target) {
  const DWORD attributes = GetFileAttributesA(source.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  const bool linkable = !(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_REPARSE_POINT));
  if (linkable && CreateHardLinkA(target.c_str(), source.c_str(), nullptr)) return true;
  return CopyFileA(source.c_str(), target.c_str(), TRUE) != 0;
}

}  // namespace pravel
