// ostrel-merge (native): merges files into an archive with the archive library
// itself, for tests, sanitizers and benchmarks, and prints what it holds.
//   ostrel-merge [-l LEVEL] [-j THREADS] [-q] ARCHIVE FILE...
// THREADS defaults to the processors the process may run on; the archive is
// the same for every number.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "engine/archive/format.h"
#include "engine/archive/merge.h"
#include "engine/archive/posix_cores.h"
#include "engine/archive/posix_files.h"
#include "engine/tools/print_listing.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: ostrel-merge [-l LEVEL] [-j THREADS] [-q] ARCHIVE.zip|.tar|.tgz FILE...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int level = 6;
  unsigned threads = ostrel::UsableCores();
  bool quiet = false;
  int arg = 1;
  for (; arg < argc && argv[arg][0] == '-'; ++arg) {
    if (!std::strcmp(argv[arg], "-q")) {
      quiet = true;
    } else if (!std::strcmp(argv[arg], "-l") && arg + 1 < argc) {
      level = std::atoi(argv[++arg]);
    } else if (!std::strcmp(argv[arg], "-j") && arg + 1 < argc && std::atoi(argv[arg + 1]) > 0) {
      threads = static_cast<unsigned>(std::atoi(argv[++arg]));
    } else {
      return Usage();
    }
  }
  if (argc - arg < 2) return Usage();
  const std::string archive = argv[arg++];
  const auto format = ostrel::FormatForPath(archive);
  if (!format) {
    std::fprintf(stderr, "ostrel-merge: %s: not a .zip, .tar or .tgz name\n", archive.c_str());
    return 1;
  }
  try {
    const ostrel::FileList files = ostrel::OpenPosixInputs(std::vector<std::string>(argv + arg, argv + argc));
    const auto start = std::chrono::steady_clock::now();
    auto out = ostrel::CreatePosixOutput(archive);
    std::optional<ostrel::WorkerPool> pool;
    if (threads > 1) pool.emplace(threads);
    ostrel::WriteArchive(*format, files, level, *out, pool ? &*pool : nullptr);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    if (quiet) return 0;
    struct stat st {};
    ::stat(archive.c_str(), &st);
    std::printf("%s (%s, %lld bytes, made in %lld ms)\n", archive.c_str(), ostrel::FormatName(*format),
                static_cast<long long>(st.st_size), static_cast<long long>(took.count()));
    ostrel::PrintListing(stdout, *format, archive);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ostrel-merge: %s\n", e.what());
    return 1;
  }
  return 0;
}
