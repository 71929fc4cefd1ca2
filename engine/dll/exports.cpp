// OstrelAPI.dll's exports. Nothing thrown inside may cross into the caller:
// Outlook's thread runs these.
#define OSTREL_API_BUILD
#include "OstrelAPI.h"

#include "dll/merge_job.h"
#include "dll/plugins.h"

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

int32_t __stdcall CreateMergedArchive(const char* archivePath, int32_t threads, const char* files, const char* profile) {
  try {
    if (!archivePath || !files || !ostrel::plugins::Loaded()) return 0;
    ostrel::MergeFiles(archivePath, files, profile ? profile : "", threads > 0 ? static_cast<unsigned>(threads) : 0);
    return 1;
  } catch (...) {
    return 0;
  }
}
