// OstrelAPI.dll's exports. Nothing thrown inside may cross into the caller:
// Outlook's thread runs these.
#define OSTREL_API_BUILD
#include "OstrelAPI.h"

#include "dll/merge_job.h"
#include "dll/plugins.h"
#include "win/utf8.h"

void __stdcall LoadPlugIns() {
  try {
    ostrel::plugins::Load();
  } catch (...) {
    // Without its plug-ins the engine offers no types, which callers handle.
  }
}

void __stdcall FreePlugIns() {
  try {
    ostrel::plugins::Free();
  } catch (...) {
    // Nothing to give back to a caller that is shutting down.
  }
}

const char* __stdcall GetCompressibleArchives() {
  try {
    return ostrel::plugins::ArchiveTypes();
  } catch (...) {
    return nullptr;
  }
}

int32_t __stdcall CreateMergedArchive(const char* archivePath, int32_t flags, const char* files, const char* profile) {
  try {
    if (!archivePath || !files || !ostrel::plugins::Loaded()) return 0;
    // Inside, paths are UTF-8. ANSI comma text converts whole: its
    // separators and quotes are never trail bytes of a double-byte character.
    const bool utf8 = flags & kOstrelMergeUtf8;
    const std::string path = utf8 ? std::string(archivePath) : pravel::AnsiToUtf8(archivePath);
    const std::string list = utf8 ? std::string(files) : pravel::AnsiToUtf8(files);
    const unsigned threads = static_cast<unsigned>(flags >> 8 & 0xFF);
    ostrel::MergeFiles(path, list, profile ? profile : "", threads);
    return 1;
  } catch (...) {
    return 0;
  }
}
