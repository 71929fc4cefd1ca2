// OstrelAPI.dll's exports. Nothing thrown inside may cross into the caller:
// Outlook's thread runs these. Each failure they swallow is traced, and its
// error left for GetLastError after every clean-up has run.
#define OSTREL_API_BUILD
#include "hostapi/OstrelAPI.h"

#include <windows.h>

#include <cstdio>

#include "engine/archive/input.h"
#include "engine/dll/merge_job.h"
#include "engine/dll/plugins.h"
#include "shared/win/boundary.h"
#include "shared/win/utf8.h"

namespace {

// The Win32 error of the engine's own failures.
DWORD ArchiveErrorOf(const std::exception& e) {
  const auto* archive = dynamic_cast<const ostrel::ArchiveError*>(&e);
  if (!archive) return 0;
  // A failure that is not the system's: the files were not what they seemed.
  return archive->error() ? static_cast<DWORD>(archive->error()) : ERROR_INVALID_DATA;
}

template <class R>
constexpr pravel::boundary::Win32Export<R> kExport{&ArchiveErrorOf};

// Every bit CreateMergedArchive knows. Any other is a request from a later
// caller that this engine would not carry out: refused, never ignored.
constexpr int32_t kKnownFlags = kOstrelMergeUtf8 | OstrelMergeThreads(0xFF);

}  // namespace

void __stdcall LoadPlugIns() {
  // Without its plug-ins the engine offers no types, which callers handle.
  pravel::AtBoundary("LoadPlugIns", kExport<void>, [] { ostrel::plugins::Load(); });
}

void __stdcall FreePlugIns() {
  // Nothing to give back to a caller that is shutting down.
  pravel::AtBoundary("FreePlugIns", kExport<void>, [] { ostrel::plugins::Free(); });
}

const char* __stdcall GetCompressibleArchives() {
  return pravel::AtBoundary("GetCompressibleArchives", kExport<const char*>,
                            [] { return ostrel::plugins::ArchiveTypes(); });
}

int32_t __stdcall CreateMergedArchive(const char* archivePath, int32_t flags, const char* files, const char* profile) {
  return pravel::AtBoundary("CreateMergedArchive", kExport<int32_t>, [&]() -> int32_t {
    if (!archivePath || !files || !ostrel::plugins::Loaded()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    if (flags & ~kKnownFlags) {
      char bits[16];
      std::snprintf(bits, sizeof bits, "0x%08X", static_cast<unsigned>(flags & ~kKnownFlags));
      throw ostrel::ArchiveError(std::string("flags this engine does not know: ") + bits, ERROR_INVALID_PARAMETER);
    }
    // Inside, paths are UTF-8. ANSI comma text converts whole: its
    // separators and quotes are never trail bytes of a double-byte character.
    const bool utf8 = flags & kOstrelMergeUtf8;
    const std::string path = utf8 ? std::string(archivePath) : pravel::AnsiToUtf8(archivePath);
    const std::string list = utf8 ? std::string(files) : pravel::AnsiToUtf8(files);
    const unsigned threads = static_cast<unsigned>(flags >> 8 & 0xFF);
    ostrel::MergeFiles(path, list, profile ? profile : "", threads);
    return 1;
  });
}
