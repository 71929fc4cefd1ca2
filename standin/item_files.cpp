/*
 * Reads, writes and lists files through Win32, taking UTF-8 paths and converting them for the
 * wide-character calls. Failures of reading, writing and folder making become HRESULTs through
 * LastError, which must run before another API call replaces the thread's error code. FilesIn
 * reports no errors.
 */
#include "standin/item_files.h"

#include <algorithm>

#include "shared/win/handles.h"
#include "shared/win/utf8.h"

namespace pravel::standin {
namespace {

HRESULT LastError() {
  DWORD e = GetLastError();
  // Code 0 would turn into S_OK and look like success; a read that ends short without an error can
  // leave it so.
  return e ? HRESULT_FROM_WIN32(e) : E_FAIL;
}

}  // namespace

HRESULT ReadWholeFile(const std::string& path, std::string& content) {
  FileHandle file(CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return LastError();
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.Get(), &size)) return LastError();
  std::string data(static_cast<size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!data.empty() && (!ReadFile(file.Get(), data.data(), static_cast<DWORD>(data.size()), &read, nullptr) ||
                        read != data.size()))
    return LastError();
  // Assigned only after a full read, so a failure leaves the caller's `content` as it was.
  content = std::move(data);
  return S_OK;
}

HRESULT WriteWholeFile(const std::string& path, const std::string& content) {
  // CREATE_ALWAYS empties an existing file at once, so a write that fails later does not bring the
  // old content back.
  FileHandle file(CreateFileW(Utf8ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr));
  if (!file) return LastError();
  DWORD written = 0;
  if (!content.empty() &&
      (!WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) ||
       written != content.size()))
    return LastError();
  return S_OK;
}

HRESULT MakeFolder(const std::string& path) {
  // A folder that already exists counts as success. Only the last level is created, so the parent
  // must exist.
  if (!CreateDirectoryW(Utf8ToWide(path).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return LastError();
  return S_OK;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  const std::string dir = folder.empty() || folder.back() == '\\' ? folder : folder + '\\';
  std::vector<std::string> files;
  WIN32_FIND_DATAW entry;
  FindHandle search(FindFirstFileW(Utf8ToWide(dir + "*").c_str(), &entry));
  // A folder that cannot be searched gives an empty list, just like one without files.
  if (!search) return files;
  do {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(dir + WideToUtf8(entry.cFileName));
  } while (FindNextFileW(search.Get(), &entry));
  // The order of the search depends on the file system; sorting makes it repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace pravel::standin
