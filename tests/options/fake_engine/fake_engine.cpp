// A stand-in for OstrelAPI.dll beside the options page's test programs: the
// list of archive types comes from the environment (none: a null pointer),
// and the dialogs only record how they were called, so that tests can check
// the arguments without a window appearing.
#define OSTREL_API_BUILD
#include <windows.h>

#include <string>

#include "hostapi/OstrelAPI.h"

namespace {

std::string g_archives;
std::string g_calls;

void Record(std::initializer_list<std::string> fields) {
  std::string line;
  for (const std::string& f : fields) line += (line.empty() ? "" : "|") + f;
  g_calls += line + "\n";
}

}  // namespace

OSTREL_API void __stdcall LoadPlugIns() {}
OSTREL_API void __stdcall FreePlugIns() {}

OSTREL_API const char* __stdcall GetCompressibleArchives() {
  char value[1024];
  DWORD n = GetEnvironmentVariableA("PRAVEL_FAKE_ARCHIVES", value, sizeof value);
  if (n == 0 || n >= sizeof value) return nullptr;
  g_archives.assign(value, n);
  return g_archives.c_str();
}

OSTREL_API int32_t __stdcall CreateMergedArchive(const char*, int32_t, const char*, const char*) { return 0; }

OSTREL_API int32_t __stdcall EditCompressionProfile(const char* archiveType, const char* profile) {
  Record({"EditCompressionProfile", archiveType, profile});
  return 1;
}

OSTREL_API int32_t __stdcall PravelAbout(int32_t reserved, const char* title, const char* copyright,
                                         const char* credits, const char* webAddress, const char* version) {
  Record({"PravelAbout", std::to_string(reserved), title, copyright, credits, webAddress, version});
  return 1;
}

// The calls recorded so far, one line each, fields separated by "|"; and a fresh start.
extern "C" __declspec(dllexport) const char* __stdcall FakeEngineCalls() { return g_calls.c_str(); }
extern "C" __declspec(dllexport) void __stdcall FakeEngineReset() { g_calls.clear(); }
