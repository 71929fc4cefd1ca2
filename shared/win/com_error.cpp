#include "win/com_error.h"

#include <windows.h>

#include <cstdio>
#include <new>

namespace pravel {
namespace {

std::string SystemMessage(HRESULT hr) {
  char* text = nullptr;
  DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<char*>(&text), 0,
                           nullptr);
  std::string message;
  if (n && text) {
    message.assign(text, n);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
      message.pop_back();
  }
  LocalFree(text);
  if (message.empty()) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "OLE error %08lX", static_cast<unsigned long>(hr));
    message = buf;
  }
  return message;
}

}  // namespace

ComError::ComError(HRESULT hr, const std::string& message)
    : Error(message.empty() ? SystemMessage(hr) : message, hr) {}

HRESULT HresultOf(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e)) return E_OUTOFMEMORY;
  if (auto* error = dynamic_cast<const Error*>(&e); error && FAILED(error->hr())) return error->hr();
  return E_UNEXPECTED;
}

}  // namespace pravel
