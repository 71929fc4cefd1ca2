#include "work_copy.h"

#include <windows.h>

#include <cstdint>
#include <vector>

#include "win/handles.h"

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

namespace {

FileHandle OpenForReading(const std::string& path) {
  return FileHandle(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

}  // namespace

bool OpensForReading(const std::string& path) { return static_cast<bool>(OpenForReading(path)); }

bool ReadableToItsEnd(const std::string& path) {
  FileHandle file = OpenForReading(path);
  LARGE_INTEGER size;
  if (!file || GetFileType(file.Get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.Get(), &size)) return false;
  std::vector<char> buffer(1 << 16);
  uint64_t total = 0;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) return false;
    if (got == 0) break;
    total += got;
  }
  return total == static_cast<uint64_t>(size.QuadPart);
}

}  // namespace pravel
