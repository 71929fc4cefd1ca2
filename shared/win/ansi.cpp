/*
 * Converts between the system code page and UTF-16 in two calls each way: one measures, one fills
 * a string of that size.
 */
#include "shared/win/ansi.h"

#include <windows.h>

namespace pravel {

std::wstring AnsiToWide(std::string_view ansi) {
  // The API fails on a length of 0.
  if (ansi.empty()) return {};
  // With the length passed, n counts no terminating zero.
  int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), n);
  return wide;
}

std::string WideToAnsi(std::wstring_view wide) {
  if (wide.empty()) return {};
  int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string ansi(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), ansi.data(), n,
                      nullptr, nullptr);
  return ansi;
}

}  // namespace pravel
