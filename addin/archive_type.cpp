#include "archive_type.h"

#include <windows.h>

#include "OstrelAPI.h"
#include "path.h"
#include "settings.h"
#include "text/comma_text.h"

namespace pravel {

std::string ReadArchiveType() {
  RegistryAccessor key = settings::Open(KEY_READ, settings::kKeyPathWithBackslash);
  return key.ReadString(settings::kArchiveTypeValue);
}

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

bool HasArchiveExtension(std::string_view name, std::string_view type) {
  std::string extension(1, '.');
  extension += type;
  return LowerAscii(ExtractFileExt(name)) == LowerAscii(extension);
}

}  // namespace pravel
