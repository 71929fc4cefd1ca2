#include "work_folder.h"

#include <windows.h>
#include <objbase.h>

#include <cstring>

#include "path.h"
#include "win/ansi.h"
#include "win/handles.h"

namespace pravel {
namespace {

constexpr char kParentBelowTemp[] = "Ostrel\\Gizmoras\\Outlook Add-In\\";
constexpr char kOwnFolder[] = "Pravel\\";

// The GUID in registry form: 38 characters, upper-case digits in braces.
std::string NewGuidText() {
  GUID guid{};
  CoCreateGuid(&guid);
  wchar_t text[40] = {};
  StringFromGUID2(guid, text, 40);
  return WideToAnsi(text);
}

// Creates `path` (ending in "\") and every missing folder above it.
void CreateFolders(const std::string& path) {
  for (size_t i = 0; i < path.size(); ++i) {
    if (IsDBCSLeadByte(static_cast<BYTE>(path[i]))) {
      ++i;
    } else if (path[i] == '\\' && i > 0 && path[i - 1] != ':') {
      CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
    }
  }
}

// Whether `path` is the only name of its file: a hard link to a user's file
// shares the file's attributes with it.
bool OnlyName(const std::string& path) {
  FileHandle file(CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  return file && GetFileInformationByHandle(file.Get(), &info) && info.nNumberOfLinks == 1;
}

// Removes a folder with everything below it. Links are removed, never
// followed. A file's attributes are changed only when they are what keeps it
// (a read-only copy), and never those of a file with another name.
void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA entry;
  {
    FindHandle search(FindFirstFileA((folder + "*").c_str(), &entry));
    if (search) {
      do {
        if (!std::strcmp(entry.cFileName, ".") || !std::strcmp(entry.cFileName, "..")) continue;
        const std::string child = folder + entry.cFileName;
        const bool isFolder = entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        if (isFolder && !(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
          RemoveTree(child + "\\");
        } else if (isFolder) {
          RemoveDirectoryA(child.c_str());
        } else if (!DeleteFileA(child.c_str()) && (entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY) &&
                   OnlyName(child)) {
          SetFileAttributesA(child.c_str(), entry.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
          DeleteFileA(child.c_str());
        }
      } while (FindNextFileA(search.Get(), &entry));
    }
  }
  RemoveDirectoryA(folder.c_str());
}

// The parent of every work folder, made by the first send and kept.
std::string WorkFolderParent() {
  char temp[MAX_PATH + 1] = {};
  GetTempPathA(MAX_PATH, temp);
  return AppendBackslash(temp) + kParentBelowTemp;
}

}  // namespace

WorkFolder::WorkFolder()
    : path_(AppendBackslash(WorkFolderParent() + NewGuidText())), own_(path_ + kOwnFolder) {
  CreateFolders(own_);
}

WorkFolder::~WorkFolder() {
  if (!keep_) RemoveTree(path_);
}

}  // namespace pravel
