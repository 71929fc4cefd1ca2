/*
 * Makes a path full through GetFullPathNameW, then picks the prefix by the form of the result:
 * share, drive, or neither, which is returned without one.
 */
#include "shared/win/long_path.h"

#include <windows.h>

namespace pravel {
namespace {

constexpr std::wstring_view kLong = L"\\\\?\\";
constexpr std::wstring_view kDevice = L"\\\\.\\";
constexpr std::wstring_view kUnc = L"\\\\";

bool StartsWith(std::wstring_view text, std::wstring_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::wstring FullPath(const std::wstring& path) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0) return path;
    // Too small a buffer: n is the size it needs, its zero included.
    if (n < full.size()) {
      // On success n leaves out the terminating zero, so this trims the buffer to the path itself.
      full.resize(n);
      return full;
    }
    full.resize(n);
  }
}

}  // namespace

std::wstring LongPath(std::wstring_view path) {
  if (StartsWith(path, kLong)) return std::wstring(path);
  std::wstring full = FullPath(std::wstring(path));
  // Must come before the share test, since these prefixes begin with two backslashes as well.
  if (StartsWith(full, kLong) || StartsWith(full, kDevice)) return full;
  if (StartsWith(full, kUnc)) return std::wstring(kLong) + L"UNC\\" + full.substr(kUnc.size());
  if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return std::wstring(kLong) + full;
  return full;
}

}  // namespace pravel
