/*
 * Reads the fixed part of a file's version resource and formats its four numbers.
 */
#include "shared/file_version.h"

#include <windows.h>

#include <vector>

namespace pravel {

std::string GetFileVersionString(const std::string& fileName) {
  DWORD ms = 0;
  DWORD ls = 0;
  DWORD handle = 0;
  if (DWORD size = GetFileVersionInfoSizeA(fileName.c_str(), &handle)) {
    std::vector<char> info(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // `fixed` points into `info`, so the numbers are copied out before the buffer goes.
    if (GetFileVersionInfoA(fileName.c_str(), 0, size, info.data()) &&
        VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length) && fixed &&
        length >= sizeof(VS_FIXEDFILEINFO)) {
      ms = fixed->dwFileVersionMS;
      ls = fixed->dwFileVersionLS;
    }
  }
  return std::to_string(HIWORD(ms)) + "." + std::to_string(LOWORD(ms)) + "." + std::to_string(HIWORD(ls)) + "." +
         std::to_string(LOWORD(ls));
}

}  // namespace pravel
