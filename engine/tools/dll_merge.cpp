// ostrel-merge.exe: merges files into an archive through OstrelAPI.dll, as the
// add-in does, and prints what the archive holds.
//   ostrel-merge.exe [--engine PATH] [--threads N] ARCHIVE FILE...
// The level is the one of the "Shell" profile for the archive's type; N is
// passed to CreateMergedArchive (0, the default, as the add-in passes: one
// thread per processor).
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "OstrelAPI.h"
#include "archive/format.h"
#include "print_listing.h"
#include "text/comma_text.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: ostrel-merge [--engine OstrelAPI.dll] [--threads N] ARCHIVE.zip|.tar|.tgz FILE...\n");
  return 2;
}

std::string FullPath(const char* path) {
  char full[MAX_PATH];
  const DWORD n = GetFullPathNameA(path, MAX_PATH, full, nullptr);
  return n && n < MAX_PATH ? std::string(full, n) : std::string(path);
}

struct Library {
  explicit Library(const char* path) : module(LoadLibraryA(path)) {}
  ~Library() {
    if (module) FreeLibrary(module);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  template <class Fn>
  Fn Get(const char* name) const {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }
  HMODULE module;
};

}  // namespace

int main(int argc, char** argv) {
  const char* engine = "OstrelAPI.dll";
  int32_t threads = 0;
  int arg = 1;
  for (; arg + 1 < argc && !std::strncmp(argv[arg], "--", 2); arg += 2) {
    if (!std::strcmp(argv[arg], "--engine")) {
      engine = argv[arg + 1];
    } else if (!std::strcmp(argv[arg], "--threads") && std::atoi(argv[arg + 1]) >= 0) {
      threads = std::atoi(argv[arg + 1]);
    } else {
      return Usage();
    }
  }
  if (argc - arg < 2) return Usage();
  const std::string archive = FullPath(argv[arg++]);
  std::vector<std::string> files;
  for (; arg < argc; ++arg) files.push_back(FullPath(argv[arg]));

  Library api(engine);
  if (!api.module) {
    std::fprintf(stderr, "ostrel-merge: cannot load %s\n", engine);
    return 1;
  }
  auto load = api.Get<LoadPlugInsFn>("LoadPlugIns");
  auto free = api.Get<FreePlugInsFn>("FreePlugIns");
  auto types = api.Get<GetCompressibleArchivesFn>("GetCompressibleArchives");
  auto merge = api.Get<CreateMergedArchiveFn>("CreateMergedArchive");
  if (!load || !free || !types || !merge) {
    std::fprintf(stderr, "ostrel-merge: %s lacks the engine's exports\n", engine);
    return 1;
  }
  load();
  // The engine's buffer goes with FreePlugIns.
  const char* buffer = types();
  const std::string offered = buffer ? buffer : "nothing";
  const std::string list = pravel::WriteCommaText(files);
  const auto start = std::chrono::steady_clock::now();
  const int32_t merged = merge(archive.c_str(), threads, list.c_str(), "Shell");
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  free();
  if (!merged) {
    std::fprintf(stderr, "ostrel-merge: the engine could not create %s (it creates %s)\n", archive.c_str(),
                 offered.c_str());
    return 1;
  }
  try {
    const auto format = ostrel::FormatForPath(archive);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExA(archive.c_str(), GetFileExInfoStandard, &data);
    std::printf("%s (%s, %llu bytes, made in %lld ms)\n", archive.c_str(), ostrel::FormatName(*format),
                static_cast<unsigned long long>(data.nFileSizeHigh) << 32 | data.nFileSizeLow,
                static_cast<long long>(took.count()));
    ostrel::PrintListing(stdout, *format, archive);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ostrel-merge: %s\n", e.what());
    return 1;
  }
  return 0;
}
