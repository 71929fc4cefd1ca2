#include "shared/remove_tree.h"

#include <windows.h>

#include "shared/win/ansi.h"
#include "shared/win/handles.h"
#include "shared/win/long_path.h"

namespace pravel {
namespace {

// Whether `path` is the only name of its file. A hard link (the send links
// attachments to the user's files) shares the file's attributes with every
// other name of it.
bool OnlyName(const std::wstring& path) {
  FileHandle file(CreateFileW(LongPath(path).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  return file && GetFileInformationByHandle(file.Get(), &info) && info.nNumberOfLinks == 1;
}

}  // namespace

void RemoveTree(const std::wstring& folder) {
  // Names in it may take its paths past MAX_PATH.
  const std::wstring dir = LongPath(folder.empty() || folder.back() == L'\\' ? folder : folder + L'\\');
  WIN32_FIND_DATAW entry;
  {
    FindHandle search(FindFirstFileW((dir + L"*").c_str(), &entry));
    if (search) {
      do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring child = dir + name;
        const DWORD attributes = entry.dwFileAttributes;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
          if (attributes & FILE_ATTRIBUTE_READONLY)
            SetFileAttributesW(child.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
          RemoveTree(child);
        } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
          RemoveDirectoryW(child.c_str());
        } else if (!DeleteFileW(child.c_str()) && (attributes & FILE_ATTRIBUTE_READONLY) && OnlyName(child)) {
          // Only the read-only attribute keeps it, and it belongs to this name alone.
          SetFileAttributesW(child.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
          DeleteFileW(child.c_str());
        }
      } while (FindNextFileW(search.Get(), &entry));
    }
  }
  RemoveDirectoryW(dir.c_str());
}

void RemoveTree(const std::string& folder) { RemoveTree(AnsiToWide(folder)); }

}  // namespace pravel
