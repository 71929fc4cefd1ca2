#include "addin/work_folder.h"

#include <windows.h>
#include <objbase.h>

#include "shared/remove_tree.h"
#include "shared/win/com_error.h"
#include "shared/win/utf8.h"

namespace pravel {
namespace {

constexpr wchar_t kParentBelowTemp[] = L"Ostrel\\Gizmoras\\Outlook Add-In\\";
constexpr wchar_t kOwnFolder[] = L"Pravel\\";

std::wstring WithBackslash(std::wstring path) {
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  return path;
}

// A new GUID in registry form: 38 characters, upper-case digits in braces.
// Without a GUID of its own the send could land in a folder that an earlier
// send kept, and merge that send's files into this message.
std::wstring NewGuidText() {
  GUID guid{};
  if (FAILED(CoCreateGuid(&guid)) || guid == GUID_NULL) throw Error("No new GUID for the work folder");
  wchar_t text[40] = {};
  StringFromGUID2(guid, text, 40);
  return text;
}

// Creates every missing folder of `path` (ending in "\").
void CreateFolders(const std::wstring& path) {
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] == L'\\' && i > 0 && path[i - 1] != L':') CreateDirectoryW(path.substr(0, i).c_str(), nullptr);
  }
}

// The parent of every work folder, made by the first send and kept.
std::wstring WorkFolderParent() {
  wchar_t temp[MAX_PATH + 1] = {};
  const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  // 0 is a failure, and a larger number the size a longer path would need.
  if (n == 0 || n > MAX_PATH) throw Error("No temporary directory", HRESULT_FROM_WIN32(GetLastError()));
  return WithBackslash(temp) + kParentBelowTemp;
}

}  // namespace

WorkFolder::WorkFolder() : path_(WorkFolderParent()) {
  CreateFolders(path_);
  path_ += NewGuidText() + L"\\";
  own_ = path_ + kOwnFolder;
  // The folder must be new: one that is there already is not this send's.
  if (!CreateDirectoryW(path_.c_str(), nullptr))
    throw Error("Cannot create the work folder " + WideToUtf8(path_), HRESULT_FROM_WIN32(GetLastError()));
  if (!CreateDirectoryW(own_.c_str(), nullptr)) {
    RemoveTree(path_);
    throw Error("Cannot create " + WideToUtf8(own_), HRESULT_FROM_WIN32(GetLastError()));
  }
}

WorkFolder::~WorkFolder() {
  if (!keep_) RemoveTree(path_);
}

}  // namespace pravel
