/*
 * Lets FormatMessage allocate and fill the buffer for a code, then copies the text and trims its
 * end.
 */
#include "win/system_message.h"

#include "win/handles.h"

namespace pravel {

std::string SystemMessage(DWORD code) {
  LocalMemory<char> text;
  // No arguments are passed, so inserts such as %1 must stay as they are.
  const DWORD n = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<char*>(text.Put()), 0, nullptr);
  std::string message = n && text ? std::string(text.Get(), n) : std::string();
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
    message.pop_back();
  return message;
}

}  // namespace pravel
