// bench-read.exe: times opening, reading and closing a list of files under
// Wine, with as many threads at once as the engine reads with, and nothing
// else: the least a merge of those files can take there.
//   bench-read.exe [--threads N] [--rounds R] @LIST
// LIST holds one file path per line (Windows paths). Each round prints
//   wall_ms=... cpu_ms=... peak_kb=0
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/process_times.h"
#include "shared/win/handles.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: bench-read [--threads N] [--rounds R] @LIST\n");
  return 2;
}

// Opens and reads the file as the engine does; false if it cannot.
bool ReadFileThrough(const std::string& path, std::vector<char>& buffer) {
  const pravel::FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return false;
  bool ok = GetFileType(file.Get()) == FILE_TYPE_DISK;
  for (DWORD got = 1; ok && got > 0;)
    ok = ReadFile(file.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned threads = 4;
  int rounds = 1;
  int arg = 1;
  for (; arg + 1 < argc && !std::strncmp(argv[arg], "--", 2); arg += 2) {
    if (!std::strcmp(argv[arg], "--threads")) {
      threads = static_cast<unsigned>(std::atoi(argv[arg + 1]));
    } else if (!std::strcmp(argv[arg], "--rounds")) {
      rounds = std::atoi(argv[arg + 1]);
    } else {
      return Usage();
    }
  }
  if (argc - arg != 1 || argv[arg][0] != '@' || threads < 1) return Usage();
  const std::vector<std::string> files = bench::ReadList(argv[arg] + 1);
  // Made before the clock starts, as the engine's buffers are by its second call.
  std::vector<std::vector<char>> buffers(threads, std::vector<char>(1 << 20));
  for (int round = 0; round < rounds; ++round) {
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    const double cpu = bench::CpuMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> readers;
    for (unsigned t = 0; t < threads; ++t) {
      readers.emplace_back([&, &buffer = buffers[t]] {
        for (size_t i; (i = next++) < files.size();) {
          if (!ReadFileThrough(files[i], buffer)) failed = true;
        }
      });
    }
    for (std::thread& t : readers) t.join();
    const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (failed) {
      std::fprintf(stderr, "bench-read: a file could not be read\n");
      return 1;
    }
    std::printf("wall_ms=%.3f cpu_ms=%.3f peak_kb=0\n", wall, bench::CpuMilliseconds() - cpu);
    std::fflush(stdout);
  }
  return 0;
}
