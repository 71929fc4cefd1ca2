#pragma once
// Error messages as the user sees them in a box: a message that is not empty
// gets "." appended when its last character sorts after "." in byte order.
#include <string>

namespace pravel {

inline std::string MessageWithPeriod(std::string message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  return message;
}

}  // namespace pravel
