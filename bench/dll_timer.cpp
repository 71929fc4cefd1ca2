// bench-dll.exe: times CreateMergedArchive inside the process, so that
// Wine's start-up is not counted.
//   bench-dll.exe --engine OstrelAPI.dll [--threads N] [--rounds R] ARCHIVE @LIST
// LIST holds one file path per line (Windows paths). Each round prints
//   wall_ms=... cpu_ms=... peak_kb=...
// wall and CPU time (all threads, user and kernel) of the call, and how far
// the process's peak working set rose above its working set before the call
// (after the first round, the peak may be an earlier round's). Nothing runs
// beside the call: a thread sampling the working set would cost Wine's
// server a call each time it slept.
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/process_times.h"
#include "hostapi/OstrelAPI.h"
#include "shared/text/comma_text.h"
#include "shared/win/handles.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: bench-dll --engine OstrelAPI.dll [--threads N] [--rounds R] ARCHIVE @LIST\n");
  return 2;
}

PROCESS_MEMORY_COUNTERS Memory() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters;
}

}  // namespace

int main(int argc, char** argv) {
  const char* engine = nullptr;
  int32_t threads = 0;
  int rounds = 1;
  int arg = 1;
  for (; arg + 1 < argc && !std::strncmp(argv[arg], "--", 2); arg += 2) {
    if (!std::strcmp(argv[arg], "--engine")) {
      engine = argv[arg + 1];
    } else if (!std::strcmp(argv[arg], "--threads")) {
      threads = std::atoi(argv[arg + 1]);
    } else if (!std::strcmp(argv[arg], "--rounds")) {
      rounds = std::atoi(argv[arg + 1]);
    } else {
      return Usage();
    }
  }
  if (!engine || argc - arg != 2 || argv[arg + 1][0] != '@') return Usage();
  const std::string archive = argv[arg];
  const std::vector<std::string> files = bench::ReadList(argv[arg + 1] + 1);
  const pravel::Module module(LoadLibraryA(engine));
  if (!module) {
    std::fprintf(stderr, "bench-dll: cannot load %s\n", engine);
    return 1;
  }
  auto load = pravel::ExportOf<LoadPlugInsFn>(module.Get(), "LoadPlugIns");
  auto free = pravel::ExportOf<FreePlugInsFn>(module.Get(), "FreePlugIns");
  auto merge = pravel::ExportOf<CreateMergedArchiveFn>(module.Get(), "CreateMergedArchive");
  if (!load || !free || !merge) return 1;
  load();
  const std::string text = pravel::WriteCommaText(files);
  int rc = 0;
  for (int round = 0; round < rounds; ++round) {
    DeleteFileA(archive.c_str());
    const size_t before = Memory().WorkingSetSize;
    const double cpu = bench::CpuMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    const int32_t merged = merge(archive.c_str(), OstrelMergeThreads(threads), text.c_str(), "Shell");
    const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double used = bench::CpuMilliseconds() - cpu;
    const size_t peak = Memory().PeakWorkingSetSize;
    if (!merged) {
      std::fprintf(stderr, "bench-dll: the engine made no archive\n");
      rc = 1;
      break;
    }
    std::printf("wall_ms=%.3f cpu_ms=%.3f peak_kb=%zu\n", wall, used, (peak > before ? peak - before : 0) / 1024);
    std::fflush(stdout);
  }
  free();
  return rc;
}
