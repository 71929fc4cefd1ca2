/*
 * Answers three separate questions with no state kept between calls: which archive type the
 * settings hold, whether the engine can create it, and whether a file name already carries it.
 */
#include "addin/archive_type.h"

#include <windows.h>

#include "hostapi/OstrelAPI.h"
#include "shared/settings.h"
#include "shared/text/comma_text.h"
#include "shared/win/ansi.h"
#include "shared/win/text.h"

namespace pravel {

std::string ReadArchiveType() { return settings::Read(settings::kArchiveType).text.value_or(""); }

bool EngineOffers(const std::string& type) {
  const char* offered = GetCompressibleArchives();
  // The buffer stays the engine's: copy it at once.
  const std::string list = offered ? offered : "";
  for (const std::string& entry : ReadCommaText(list)) {
    // Both lengths are passed, so the whole entry has to match: "zip" does not equal "zipx".
    if (CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, entry.data(), static_cast<int>(entry.size()),
                       type.data(), static_cast<int>(type.size())) == CSTR_EQUAL)
      return true;
  }
  return false;
}

bool HasArchiveExtension(std::wstring_view name, std::string_view type) {
  const std::wstring_view part = FileNamePart(name);
  // Only the last path part counts: "C:\a.zip\readme" has no extension.
  if (part.find(L'.') == std::wstring_view::npos) return false;
  return SameIgnoringAsciiCase(ExtensionOf(part), std::wstring_view(AnsiToWide(type)));
}

}  // namespace pravel
