/*
 * Cuts file names and extensions out of paths as views into the caller's text, which must outlive
 * them, and fetches the system's message for a code.
 */
#include "shared/win/text.h"

#include "shared/win/handles.h"

namespace pravel {

std::wstring_view FileNamePart(std::wstring_view path) {
  const size_t separator = path.find_last_of(L"\\/:");
  return separator == std::wstring_view::npos ? path : path.substr(separator + 1);
}

std::wstring_view ExtensionOf(std::wstring_view path) {
  // Without the folders, whose dots do not count: "C:\v1.2\readme" has no extension.
  const std::wstring_view name = FileNamePart(path);
  const size_t dot = name.rfind(L'.');
  // A name that ends in a dot gives "" too.
  return dot == std::wstring_view::npos ? std::wstring_view() : name.substr(dot + 1);
}

std::string SystemMessage(DWORD code) {
  LocalMemory<char> text;
  const DWORD n = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<char*>(text.Put()), 0, nullptr);
  std::string message = n && text ? std::string(text.Get(), n) : std::string();
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
    message.pop_back();
  return message;
}

}  // namespace pravel
