#include "remove_tree.h"

#include <windows.h>

#include "path.h"
#include "win/handles.h"

namespace pravel {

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
        if (attributes & FILE_ATTRIBUTE_READONLY)
          SetFileAttributesA(child.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
          RemoveTree(child);
        else if (attributes & FILE_ATTRIBUTE_DIRECTORY)
          RemoveDirectoryA(child.c_str());
        else
          DeleteFileA(child.c_str());
      } while (FindNextFileA(search.Get(), &entry));
    }
  }
  RemoveDirectoryA(dir.c_str());
}

}  // namespace pravel
