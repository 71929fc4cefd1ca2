// OstrelAPI.dll's exports. Nothing thrown inside may cross into the caller:
// Outlook's thread runs these. Each failure they swallow is traced.
#define OSTREL_API_BUILD
#include "OstrelAPI.h"

#include <windows.h>

#include <cstdio>
#include <new>

#include "archive/input.h"
#include "dll/merge_job.h"
#include "dll/plugins.h"
#include "win/utf8.h"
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

// Every bit CreateMergedArchive knows. Any other is a request from a later
// caller that this engine would not carry out: refused, never ignored.
constexpr int32_t kKnownFlags = kOstrelMergeUtf8 | OstrelMergeThreads(0xFF);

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

int32_t __stdcall CreateMergedArchive(const char* archivePath, int32_t flags, const char* files, const char* profile) {
  try {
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
  } catch (...) {
    Swallow("CreateMergedArchive");
    return 0;
  }
}
