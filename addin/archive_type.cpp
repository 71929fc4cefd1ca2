#include "archive_type.h"

#include <windows.h>

#include "OstrelAPI.h"
#include "settings.h"
#include "text/comma_text.h"
#include "win/ansi.h"

namespace pravel {

std::string ReadArchiveType() { return settings::Read(settings::kArchiveType).text.value_or(""); }

bool EngineOffers(const std::string& type) {
  const char* offered = GetCompressibleArchives();
  // The buffer stays the engine's: copy it at once.
  const std::string list = offered ? offered : "";
  for (const std::string& entry : ReadCommaText(list)) {
    if (CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, entry.data(), static_cast<int>(entry.size()),
                       type.data(), static_cast<int>(type.size())) == CSTR_EQUAL)
      return true;
  }
  return false;
}

bool HasArchiveExtension(std::wstring_view name, std::string_view type) {
  auto lower = [](std::wstring s) {
    for (wchar_t& c : s) {
      if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return s;
  };
  const size_t start = name.find_last_of(L"\\:");
  const size_t dot = name.rfind(L'.');
  if (dot == std::wstring_view::npos || (start != std::wstring_view::npos && dot < start)) return false;
  return lower(std::wstring(name.substr(dot))) == lower(L"." + AnsiToWide(type));
}

}  // namespace pravel
