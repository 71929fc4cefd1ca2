#include "remove_tree.h"

#include <windows.h>

#include "path.h"
#include "win/handles.h"

namespace pravel {
namespace {

// Whether `path` is the only name of its file. A hard link (the send links
// attachments to the user's files) shares the file's attributes with every
// other name of it.
bool OnlyName(const std::string& path) {
  FileHandle file(CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  return file && GetFileInformationByHandle(file.Get(), &info) && info.nNumberOfLinks == 1;
}

}  // namespace

void RemoveTree(const std::string& folder) {
  const std::string dir = AppendBackslash(folder);
  WIN32_FIND_DATAA entry;
  {
    FindHandle search(FindFirstFileA((dir + "*").c_str(), &entry));
    if (search) {
      do {
        const std::string name = entry.cFileName;
        if (name == "." || name == "..") continue;
        const std::string child = dir + name;
        const DWORD attributes = entry.dwFileAttributes;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
          if (attributes & FILE_ATTRIBUTE_READONLY)
            SetFileAttributesA(child.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
          RemoveTree(child);
        } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
          RemoveDirectoryA(child.c_str());
        } else if (!DeleteFileA(child.c_str()) && (attributes & FILE_ATTRIBUTE_READONLY) && OnlyName(child)) {
          // Only the read-only attribute keeps it, and it belongs to this name alone.
          SetFileAttributesA(child.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
          DeleteFileA(child.c_str());
        }
      } while (FindNextFileA(search.Get(), &entry));
    }
  }
  RemoveDirectoryA(dir.c_str());
}

}  // namespace pravel
