/*
 * Collects matching files with a depth-first folder search, placing a sub-folder's files where the
 * search met that folder.
 */
#include "shared/list_files.h"

#include <windows.h>

#include <cstring>

#include "shared/path.h"
#include "shared/win/handles.h"

namespace pravel {

std::vector<std::string> ListFiles(const std::string& folder, const std::string& mask, bool recursive) {
  std::vector<std::string> files;
  const std::string dir = AppendBackslash(folder);
  WIN32_FIND_DATAA entry;
  FindHandle search(FindFirstFileA((dir + mask).c_str(), &entry));
  if (!search) return files;
  do {
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // Following "." or ".." would search the same folder or its parent again without end. With
      // the mask "*.txt", a folder "old.txt" is entered but "old" is not.
      if (recursive && std::strcmp(entry.cFileName, ".") != 0 && std::strcmp(entry.cFileName, "..") != 0) {
        for (std::string& f : ListFiles(dir + entry.cFileName, mask, true)) files.push_back(std::move(f));
      }
    } else {
      files.push_back(dir + entry.cFileName);
    }
  } while (FindNextFileA(search.Get(), &entry));
  return files;
}

}  // namespace pravel
