// OstrelAPI.dll's exports. Nothing thrown inside may cross into the caller:
// Outlook's thread runs these. Each failure they swallow is traced.
#define OSTREL_API_BUILD
#include "OstrelAPI.h"

#include <windows.h>

#include <new>

#include "archive/input.h"
#include "dll/merge_job.h"
#include "dll/plugins.h"
#include "win/trace.h"

namespace {

// Within a catch block: the Win32 error that tells the caller the cause.
DWORD CaughtError() noexcept {
  try {
    throw;
  } catch (const ostrel::ArchiveError& e) {
    // A failure that is not the system's: the files were not what they seemed.
    return e.error() ? static_cast<DWORD>(e.error()) : ERROR_INVALID_DATA;
  } catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
  } catch (...) {
    return ERROR_INTERNAL_ERROR;
  }
}

// Traces the exception being handled and leaves its error for GetLastError,
// after every clean-up has run.
void Swallow(const char* where) noexcept {
  const DWORD error = CaughtError();
  pravel::TraceWin32Failure(where, error, pravel::CaughtMessage());
  SetLastError(error);
}

}  // namespace

void __stdcall LoadPlugIns() {
  try {
    ostrel::plugins::Load();
  } catch (...) {
    // Without its plug-ins the engine offers no types, which callers handle.
    Swallow("LoadPlugIns");
  }
}

void __stdcall FreePlugIns() {
  try {
    ostrel::plugins::Free();
  } catch (...) {
    // Nothing to give back to a caller that is shutting down.
    Swallow("FreePlugIns");
  }
}

const char* __stdcall GetCompressibleArchives() {
  try {
    return ostrel::plugins::ArchiveTypes();
  } catch (...) {
    Swallow("GetCompressibleArchives");
    return nullptr;
  }
}

int32_t __stdcall CreateMergedArchive(const char* archivePath, int32_t threads, const char* files, const char* profile) {
  try {
    if (!archivePath || !files || !ostrel::plugins::Loaded()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    ostrel::MergeFiles(archivePath, files, profile ? profile : "", threads > 0 ? static_cast<unsigned>(threads) : 0);
    return 1;
  } catch (...) {
    Swallow("CreateMergedArchive");
    return 0;
  }
}
