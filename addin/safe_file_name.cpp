#include "addin/safe_file_name.h"

#include <windows.h>

#include <cwchar>

#include "shared/win/long_path.h"

namespace pravel {
namespace {

bool IsForbidden(wchar_t c) { return c < 0x20 || std::wcschr(L"\\/:<>\"|?*", c) != nullptr; }

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A surrogate without its partner is no character: the engine, which takes
// names in UTF-8, would get U+FFFD in its place and open another file.
void ReplaceUnpairedSurrogates(std::wstring& name) {
  for (size_t i = 0; i < name.size(); ++i) {
    if (IsHighSurrogate(name[i]) && i + 1 < name.size() && IsLowSurrogate(name[i + 1])) {
      ++i;
    } else if (IsHighSurrogate(name[i]) || IsLowSurrogate(name[i])) {
      name[i] = L'_';
    }
  }
}

std::wstring Upper(std::wstring_view s) {
  std::wstring upper(s);
  if (!upper.empty()) CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
  return upper;
}

bool IsReservedDevice(std::wstring_view base) {
  static constexpr const wchar_t* kDevices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
  const std::wstring upper = Upper(base);
  for (const wchar_t* d : kDevices) {
    if (upper == d) return true;
  }
  if (upper.size() == 4 && upper[3] >= L'1' && upper[3] <= L'9')
    return upper.compare(0, 3, L"COM") == 0 || upper.compare(0, 3, L"LPT") == 0;
  return false;
}

}  // namespace

std::wstring SafeFileName(std::wstring_view name) {
  std::wstring safe(name);
  for (wchar_t& c : safe) {
    if (IsForbidden(c)) c = L'_';
  }
  ReplaceUnpairedSurrogates(safe);
  // Windows drops trailing dots and blanks from a file's name, so the
  // recipient could never get them anyway.
  while (!safe.empty() && (safe.back() == L'.' || safe.back() == L' ')) safe.pop_back();
  if (safe.empty()) return L"_";

  // A device name stays one whatever extension follows, and blanks before it.
  size_t dot = safe.find(L'.');
  size_t baseEnd = dot == std::wstring::npos ? safe.size() : dot;
  while (baseEnd > 0 && safe[baseEnd - 1] == L' ') --baseEnd;
  if (IsReservedDevice(std::wstring_view(safe).substr(0, baseEnd))) safe.insert(baseEnd, 1, L'_');
  return safe;
}

bool SameFileName(std::wstring_view a, std::wstring_view b) { return a.size() == b.size() && Upper(a) == Upper(b); }

bool UniqueNames::Taken(const std::wstring& name) const {
  if (GetFileAttributesW(LongPath(folder_ + name).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  for (const std::wstring& given : given_) {
    if (SameFileName(given, name)) return true;
  }
  return false;
}

std::wstring UniqueNames::Path(std::wstring name) {
  while (Taken(name)) name += L'_';
  given_.push_back(name);
  return folder_ + name;
}

}  // namespace pravel
