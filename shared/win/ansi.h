#pragma once
// Conversions between the ANSI strings used inside the product (system code
// page) and the UTF-16 strings of COM.
#include <string>
#include <string_view>

namespace pravel {

std::wstring AnsiToWide(std::string_view ansi);
std::string WideToAnsi(std::wstring_view wide);

}  // namespace pravel
