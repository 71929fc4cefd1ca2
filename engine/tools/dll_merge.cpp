// ostrel-merge.exe: merges files into an archive through OstrelAPI.dll, as the
// add-in does, and prints what the archive holds.
//   ostrel-merge.exe [--engine PATH] [--threads N] ARCHIVE FILE...
// The level is the one of the "Shell" profile for the archive's type; N is
// the number of threads passed to CreateMergedArchive (0, the default, as the
// add-in passes: one thread per processor). The paths go to the engine in
// UTF-8, so that any name arrives exactly.
#include <windows.h>
#include <shellapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "engine/archive/format.h"
#include "engine/tools/print_listing.h"
#include "hostapi/OstrelAPI.h"
#include "shared/text/comma_text.h"
#include "shared/win/ansi.h"
#include "shared/win/handles.h"
#include "shared/win/utf8.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: ostrel-merge [--engine OstrelAPI.dll] [--threads N] ARCHIVE.zip|.tar|.tgz FILE...\n");
  return 2;
}

// The full path in UTF-8.
std::string FullPath(const wchar_t* path) {
  wchar_t full[MAX_PATH];
  const DWORD n = GetFullPathNameW(path, MAX_PATH, full, nullptr);
  return pravel::WideToUtf8(n && n < MAX_PATH ? std::wstring_view(full, n) : std::wstring_view(path));
}

}  // namespace

int main(int argc, char** argv) {
  int wideCount = 0;
  const pravel::LocalMemory<wchar_t*> wide(CommandLineToArgvW(GetCommandLineW(), &wideCount));
  if (!wide || wideCount != argc) return Usage();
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
  const std::string archive = FullPath(wide.Get()[arg++]);
  std::vector<std::string> files;
  for (; arg < argc; ++arg) files.push_back(FullPath(wide.Get()[arg]));

  const pravel::Module api(LoadLibraryA(engine));
  if (!api) {
    std::fprintf(stderr, "ostrel-merge: cannot load %s\n", engine);
    return 1;
  }
  auto load = pravel::ExportOf<LoadPlugInsFn>(api.Get(), "LoadPlugIns");
  auto free = pravel::ExportOf<FreePlugInsFn>(api.Get(), "FreePlugIns");
  auto types = pravel::ExportOf<GetCompressibleArchivesFn>(api.Get(), "GetCompressibleArchives");
  auto merge = pravel::ExportOf<CreateMergedArchiveFn>(api.Get(), "CreateMergedArchive");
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
  const int32_t merged = merge(archive.c_str(), kOstrelMergeUtf8 | OstrelMergeThreads(threads), list.c_str(), "Shell");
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
    GetFileAttributesExW(pravel::Utf8ToWide(archive).c_str(), GetFileExInfoStandard, &data);
    std::printf("%s (%s, %llu bytes, made in %lld ms)\n", archive.c_str(), ostrel::FormatName(*format),
                static_cast<unsigned long long>(data.nFileSizeHigh) << 32 | data.nFileSizeLow,
                static_cast<long long>(took.count()));
    // The listing reads the archive by its ANSI name.
    ostrel::PrintListing(stdout, *format, pravel::WideToAnsi(pravel::Utf8ToWide(archive)));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ostrel-merge: %s\n", e.what());
    return 1;
  }
  return 0;
}
