#include "work_copy.h"

#include <windows.h>

namespace pravel {

bool LinkOrCopy(const std::string& source, const std::string& target) {
  const DWORD attributes = GetFileAttributesA(source.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  const bool linkable = !(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_REPARSE_POINT));
  if (linkable && CreateHardLinkA(target.c_str(), source.c_str(), nullptr)) return true;
  if (!CopyFileA(source.c_str(), target.c_str(), TRUE)) return false;
  // The copy takes the user's read-only attribute. It is the work folder's
  // own file, so the attribute goes at once: left on, removing the folder
  // would first fail to delete it and then have to ask how many names it has.
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    const DWORD writable = attributes & ~FILE_ATTRIBUTE_READONLY;
    SetFileAttributesA(target.c_str(), writable ? writable : FILE_ATTRIBUTE_NORMAL);
  }
  return true;
}

}  // namespace pravel
