#include "item_files.h"

#include "win/handles.h"

namespace pravel::standin {
namespace {

HRESULT LastError() {
  DWORD e = GetLastError();
  return e ? HRESULT_FROM_WIN32(e) : E_FAIL;
}

}  // namespace

HRESULT ReadWholeFile(const std::string& path, std::string& content) {
  FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return LastError();
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.Get(), &size)) return LastError();
  std::string data(static_cast<size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!data.empty() && (!ReadFile(file.Get(), data.data(), static_cast<DWORD>(data.size()), &read, nullptr) ||
                        read != data.size()))
    return LastError();
  content = std::move(data);
  return S_OK;
}

HRESULT WriteWholeFile(const std::string& path, const std::string& content) {
  FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr));
  if (!file) return LastError();
  DWORD written = 0;
  if (!content.empty() &&
      (!WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) ||
       written != content.size()))
    return LastError();
  return S_OK;
}

}  // namespace pravel::standin
