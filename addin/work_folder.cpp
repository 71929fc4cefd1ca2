#include "work_folder.h"

#include <windows.h>
#include <objbase.h>

#include "path.h"
#include "remove_tree.h"
#include "win/ansi.h"
#include "win/com_error.h"

namespace pravel {
namespace {

constexpr char kParentBelowTemp[] = "Ostrel\\Gizmoras\\Outlook Add-In\\";
constexpr char kOwnFolder[] = "Pravel\\";

// A new GUID in registry form: 38 characters, upper-case digits in braces.
// Without a GUID of its own the send could land in a folder that an earlier
// send kept, and merge that send's files into this message.
std::string NewGuidText() {
  GUID guid{};
  if (FAILED(CoCreateGuid(&guid)) || guid == GUID_NULL) throw Error("No new GUID for the work folder");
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
  const DWORD n = GetTempPathA(MAX_PATH, temp);
  // 0 is a failure, and a larger number the size a longer path would need.
  if (n == 0 || n > MAX_PATH) throw Error("No temporary directory", HRESULT_FROM_WIN32(GetLastError()));
  return AppendBackslash(temp) + kParentBelowTemp;
}

}  // namespace

WorkFolder::WorkFolder()
    : path_(AppendBackslash(WorkFolderParent() + NewGuidText())), own_(path_ + kOwnFolder) {
  CreateFolders(ExtractFilePath(path_.substr(0, path_.size() - 1)));
  // The folder must be new: one that is there already is not this send's.
  if (!CreateDirectoryA(path_.c_str(), nullptr))
    throw Error("Cannot create the work folder " + path_, HRESULT_FROM_WIN32(GetLastError()));
  if (!CreateDirectoryA(own_.c_str(), nullptr)) {
    RemoveTree(path_);
    throw Error("Cannot create " + own_, HRESULT_FROM_WIN32(GetLastError()));
  }
}

WorkFolder::~WorkFolder() {
  if (!keep_) RemoveTree(path_);
}

}  // namespace pravel
