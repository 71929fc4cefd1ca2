#include "addin/work_copy.h"

#include <windows.h>

#include <cstdint>
#include <vector>

#include "shared/win/handles.h"
#include "shared/win/long_path.h"

namespace pravel {
namespace {

FileHandle OpenForReading(const std::wstring& path) {
  return FileHandle(CreateFileW(LongPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

}  // namespace

bool LinkOrCopy(const std::wstring& sourcePath, const std::wstring& targetPath) {
  const std::wstring source = LongPath(sourcePath);
  const std::wstring target = LongPath(targetPath);
  const DWORD attributes = GetFileAttributesW(source.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  const bool linkable = !(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_REPARSE_POINT));
  if (linkable && CreateHardLinkW(target.c_str(), source.c_str(), nullptr)) return true;
  if (!CopyFileW(source.c_str(), target.c_str(), TRUE)) return false;
  // The copy takes the user's read-only attribute. It is the work folder's
  // own file, so the attribute goes at once: left on, removing the folder
  // would first fail to delete it and then have to ask how many names it has.
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    const DWORD writable = attributes & ~FILE_ATTRIBUTE_READONLY;
    SetFileAttributesW(target.c_str(), writable ? writable : FILE_ATTRIBUTE_NORMAL);
  }
  return true;
}

bool OpensForReading(const std::wstring& path) { return static_cast<bool>(OpenForReading(path)); }

bool ReadableToItsEnd(const std::wstring& path) {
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
