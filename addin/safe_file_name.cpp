#include "safe_file_name.h"

#include <windows.h>

#include <cstring>

namespace pravel {
namespace {

bool IsLead(std::string_view s, size_t i) { return IsDBCSLeadByte(static_cast<BYTE>(s[i])) && i + 1 < s.size(); }

bool IsForbidden(char c) {
  return static_cast<unsigned char>(c) < 0x20 || std::strchr("<>\"|?*", c) != nullptr;
}

bool IsReservedDevice(std::string_view base) {
  static constexpr const char* kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  auto same = [](std::string_view a, const char* b) {
    return a.size() == std::strlen(b) &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b, -1) ==
               CSTR_EQUAL;
  };
  for (const char* d : kDevices) {
    if (same(base, d)) return true;
  }
  if (base.size() == 4 && base[3] >= '1' && base[3] <= '9')
    return same(base.substr(0, 3), "COM") || same(base.substr(0, 3), "LPT");
  return false;
}

}  // namespace

std::string SafeFileName(std::string_view name) {
  size_t start = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    if (IsLead(name, i)) {
      ++i;
    } else if (name[i] == '\\' || name[i] == '/' || name[i] == ':') {
      start = i + 1;
    }
  }
  std::string safe(name.substr(start));

  // Single-byte positions only; `last` ends up at the last character's first byte.
  size_t lastKept = std::string::npos;
  for (size_t i = 0; i < safe.size(); ++i) {
    if (IsLead(safe, i)) {
      lastKept = i++;
      continue;
    }
    if (IsForbidden(safe[i])) safe[i] = '_';
    if (safe[i] != '.' && safe[i] != ' ') lastKept = i;
  }
  // Windows drops trailing dots and blanks, so a name ending in them would
  // land on another file.
  const size_t trailFrom = lastKept == std::string::npos ? 0 : lastKept + (IsLead(safe, lastKept) ? 2 : 1);
  for (size_t i = trailFrom; i < safe.size(); ++i) safe[i] = '_';
  if (safe.empty()) return "_";

  // A device name stays one whatever extension follows, and blanks before it.
  size_t dot = safe.find('.');
  size_t baseEnd = dot == std::string::npos ? safe.size() : dot;
  while (baseEnd > 0 && safe[baseEnd - 1] == ' ') --baseEnd;
  if (IsReservedDevice(std::string_view(safe).substr(0, baseEnd))) safe.insert(baseEnd, 1, '_');
  return safe;
}

std::string UniquePath(const std::string& folder, std::string name) {
  while (GetFileAttributesA((folder + name).c_str()) != INVALID_FILE_ATTRIBUTES) name += '_';
  return folder + name;
}

}  // namespace pravel
