// Offers ZIP while its plug-ins are loaded and merges nothing.
#define OSTREL_API_BUILD
#include "hostapi/OstrelAPI.h"
#include "tests/connect/counting_engine/counting_engine.h"

namespace {

CountingEngineCalls calls{};
bool loaded = false;

}  // namespace

void __stdcall LoadPlugIns() {
  ++calls.loadPlugIns;
  loaded = true;
}

void __stdcall FreePlugIns() {
  ++calls.freePlugIns;
  if (calls.onFreePlugIns) calls.onFreePlugIns(calls.context);
  loaded = false;
}

const char* __stdcall GetCompressibleArchives() {
  ++calls.getCompressibleArchives;
  return loaded ? "ZIP" : nullptr;
}

int32_t __stdcall CreateMergedArchive(const char*, int32_t, const char*, const char*) {
  ++calls.createMergedArchive;
  return 0;
}

// The options pages, which the add-in links to add them, import these too.
int32_t __stdcall EditCompressionProfile(const char*, const char*) { return 0; }
int32_t __stdcall PravelAbout(int32_t, const char*, const char*, const char*, const char*, const char*) { return 0; }

extern "C" __declspec(dllexport) CountingEngineCalls* __stdcall GetCountingEngineCalls() { return &calls; }
