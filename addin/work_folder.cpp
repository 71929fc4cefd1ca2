#include "work_folder.h"

#include <windows.h>
#include <objbase.h>

#include "path.h"
#include "remove_tree.h"
#include "win/ansi.h"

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
