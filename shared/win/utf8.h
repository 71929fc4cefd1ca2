#pragma once
// Conversions between UTF-16 (COM, the wide Windows calls) and UTF-8 (how
// names travel to the engine and inside archives). An unpaired surrogate or
// a byte that is not UTF-8 becomes U+FFFD.
#include <string>
#include <string_view>

namespace pravel {

std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);
// The system code page's text in UTF-8.
std::string AnsiToUtf8(std::string_view ansi);

}  // namespace pravel
