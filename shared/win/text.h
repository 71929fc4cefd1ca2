#pragma once
// Names and texts as the add-in handles them: paths in UTF-16, the part of a
// path that names its file and that file's extension, letter case folded for
// A to Z only (the archive type and the rules compare so, in any locale), and
// the system's message for an error.
#include <windows.h>

#include <string>
#include <string_view>

namespace pravel {

// The part of a path after its last "\", "/" or ":".
std::wstring_view FileNamePart(std::wstring_view path);
// The extension of the file a path names: after the last "." of its
// file-name part, without the dot; "" when there is none.
std::wstring_view ExtensionOf(std::wstring_view path);

// A to Z lowered or raised, every other character as it is.
template <class Char>
std::basic_string<Char> LowerAscii(std::basic_string_view<Char> text) {
  std::basic_string<Char> out(text);
  for (Char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<Char>(c - 'A' + 'a');
  }
  return out;
}
template <class Char>
std::basic_string<Char> UpperAscii(std::basic_string_view<Char> text) {
  std::basic_string<Char> out(text);
  for (Char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<Char>(c - 'a' + 'A');
  }
  return out;
}
inline std::string LowerAscii(const char* text) { return LowerAscii(std::string_view(text)); }
inline std::string LowerAscii(const std::string& text) { return LowerAscii(std::string_view(text)); }
inline std::wstring LowerAscii(const std::wstring& text) { return LowerAscii(std::wstring_view(text)); }
inline std::string UpperAscii(const std::string& text) { return UpperAscii(std::string_view(text)); }
// Whether two texts are equal with A to Z and a to z taken for one.
template <class Char>
bool SameIgnoringAsciiCase(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  return a.size() == b.size() && LowerAscii(a) == LowerAscii(b);
}

// The system's text for a Win32 error or an HRESULT, in the ANSI code page,
// without its line end; "" when the system has none.
std::string SystemMessage(DWORD code);

}  // namespace pravel
