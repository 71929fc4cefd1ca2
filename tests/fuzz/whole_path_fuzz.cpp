// The engine's whole native path, as ostrel-merge takes it: fuzzer-chosen
// files are written to folders on disk (names of any bytes a Linux name can
// hold, the same name in two folders, names apart only in letter case, times
// before 1970 and past 2038, sizes around the chunks), listed through
// OpenPosixInputs and merged into a ZIP, TAR or TGZ at any level on 1 to 4
// workers. libarchive, which bsdtar and many readers are built on, must read
// the archive back in its format with every entry's name, size, time and
// bytes. A set may be refused only for a file listed twice (EINVAL) or for
// two names that are one to Windows (EEXIST), leaving nothing.
#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/archive/dos_time.h"
#include "engine/archive/format.h"
#include "engine/archive/merge.h"
#include "engine/archive/posix_files.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/fuzz_pool.h"

namespace ostrel::fuzz {
namespace {

constexpr size_t kFolders = 3;

// A name a Linux file can have: up to 255 bytes, any but "/" and NUL, not
// "." or "..".
std::string Name(FuzzInput& in) {
  std::string name = in.Bytes(in.Byte());
  for (char& c : name)
    if (c == '/' || c == '\0') c = '_';
  if (name.empty() || name == "." || name == "..") name += "_";
  return name;
}

int64_t Time(FuzzInput& in) {
  switch (in.Byte() % 8) {
    case 0:
      return -1;
    case 1:
      return -86400LL * 365 * 40;  // 1930
    case 2:
      return 0;
    case 3:
      return std::numeric_limits<int32_t>::max();
    case 4:
      return int64_t{1} << 31;  // past ZIP's Unix field
    case 5:
      return int64_t{1} << 33;  // past the DOS years
    case 6: {
      uint32_t t = 0;
      for (int i = 0; i < 4; ++i) t |= static_cast<uint32_t>(in.Byte()) << (8 * i);
      return t;
    }
    default:
      return 1710235800 + in.Below(100000);
  }
}

struct Planned {
  std::string path;
  std::string name;  // the entry's
  std::string data;
};

// The name folded as towupper (the C library's Unicode tables) folds it,
// bytes that are not UTF-8 kept apart: two names that Windows takes for one
// are equal here, if not only they.
std::u32string Folded(const std::string& name) {
  std::u32string out;
  std::mbstate_t state{};
  for (size_t i = 0; i < name.size();) {
    wchar_t c = 0;
    const size_t n = std::mbrtowc(&c, name.data() + i, name.size() - i, &state);
    if (n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2) || n == 0) {
      out.push_back(0x110000 + static_cast<unsigned char>(name[i]));
      state = {};
      ++i;
    } else {
      out.push_back(static_cast<char32_t>(std::towupper(static_cast<wint_t>(c))));
      i += n;
    }
  }
  return out;
}

std::string AsciiUpper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

struct ReadBack {
  std::string name;
  int64_t size = 0;
  int64_t mtime = 0;
  std::string data;
};

// The archive as libarchive reads it, told by its bytes alone.
std::vector<ReadBack> ReadWithLibarchive(const std::string& path, int& format) {
  std::unique_ptr<archive, decltype(&archive_read_free)> a(archive_read_new(), archive_read_free);
  archive_read_support_filter_all(a.get());
  archive_read_support_format_all(a.get());
  FUZZ_CHECK(archive_read_open_filename(a.get(), path.c_str(), 64 * 1024) == ARCHIVE_OK);
  std::vector<ReadBack> entries;
  archive_entry* entry = nullptr;
  int rc;
  while ((rc = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK) {
    ReadBack& back = entries.emplace_back();
    const char* name = archive_entry_pathname(entry);
    FUZZ_CHECK(name != nullptr);
    back.name = name;
    back.size = archive_entry_size(entry);
    back.mtime = archive_entry_mtime(entry);
    char buffer[64 * 1024];
    la_ssize_t got;
    while ((got = archive_read_data(a.get(), buffer, sizeof buffer)) > 0) back.data.append(buffer, static_cast<size_t>(got));
    FUZZ_CHECK(got == 0);
  }
  FUZZ_CHECK(rc == ARCHIVE_EOF);
  format = archive_format(a.get()) & ARCHIVE_FORMAT_BASE_MASK;
  return entries;
}

// The time a reader of ZIP gets: the Unix field's within 1970 to 2038, the
// DOS time's (local, clamped to 1980 to 2107) outside.
int64_t ZipTime(int64_t mtime) {
  if (mtime >= 0 && mtime <= std::numeric_limits<int32_t>::max()) return mtime;
  return FromDosTime(ToDosTime(mtime));
}

}  // namespace
}  // namespace ostrel::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // libarchive gives pax and UTF-8-flagged names in the locale's encoding.
  std::setlocale(LC_ALL, "C.UTF-8");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ostrel;
  using namespace ostrel::fuzz;
  namespace fs = std::filesystem;
  FuzzInput in(data, size);
  const ArchiveFormat format = kAllFormats[in.Byte() % std::size(kAllFormats)];
  const int level = in.Byte() % 10;
  const unsigned workers = 1 + in.Byte() % kMostWorkers;

  static const fs::path root = fs::temp_directory_path() / ("pravel-whole-path-" + std::to_string(getpid()));
  fs::remove_all(root);
  for (size_t f = 0; f < kFolders; ++f) fs::create_directories(root / ("d" + std::to_string(f)));
  fs::create_directories(root / "target");
  // Gone after the run; a failed check stops the process and leaves it to look at.
  struct Cleanup {
    ~Cleanup() { fs::remove_all(root); }
  } cleanup;

  std::vector<Planned> planned;
  std::vector<std::string> paths;
  bool listedTwice = false;
  size_t total = 0;
  for (size_t i = 1 + in.Byte() % 6; i > 0 && total < 3 * kChunkSize; --i) {
    const size_t folder = in.Byte() % kFolders;
    const std::string name = Name(in);
    const int64_t mtime = Time(in);
    const size_t bytes = in.Bool() ? EdgeSize(in) : in.Byte();
    std::string content = Content(in, bytes);
    const std::string path = (root / ("d" + std::to_string(folder)) / name).string();
    paths.push_back(path);
    if (fs::exists(path)) {
      listedTwice = true;
      continue;
    }
    total += bytes;
    {
      std::ofstream out(path, std::ios::binary);
      out.write(content.data(), static_cast<std::streamsize>(content.size()));
      FUZZ_CHECK(out.good());
    }
    const timespec times[2] = {{static_cast<time_t>(mtime), 0}, {static_cast<time_t>(mtime), 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    std::string entryName = name;
    for (char& c : entryName)
      if (c == '\\') c = '_';
    planned.push_back({path, entryName, std::move(content)});
  }
  std::set<std::string> ascii;
  std::set<std::u32string> folded;
  bool sameAscii = false, sameFolded = false;
  for (const Planned& p : planned) {
    sameAscii |= !ascii.insert(AsciiUpper(p.name)).second;
    sameFolded |= !folded.insert(Folded(p.name)).second;
  }

  const std::string archive = (root / "target" / (std::string("attachment.") + FormatName(format))).string();
  FileList files;
  try {
    files = OpenPosixInputs(paths);
    auto out = CreatePosixOutput(archive);
    WriteArchive(format, files, level, *out, Pool(workers));
  } catch (const ArchiveError& e) {
    FUZZ_CHECK(listedTwice ? e.error() == EINVAL : e.error() == EEXIST && sameFolded);
    FUZZ_CHECK(fs::is_empty(root / "target"));
    return 0;
  }
  FUZZ_CHECK(!listedTwice && !sameAscii);

  int read = 0;
  const std::vector<ReadBack> entries = ReadWithLibarchive(archive, read);
  FUZZ_CHECK(read == (format == ArchiveFormat::kZip ? ARCHIVE_FORMAT_ZIP : ARCHIVE_FORMAT_TAR));
  FUZZ_CHECK(entries.size() == planned.size());
  for (size_t i = 0; i < planned.size(); ++i) {
    FUZZ_CHECK(entries[i].name == planned[i].name);
    FUZZ_CHECK(entries[i].size == static_cast<int64_t>(planned[i].data.size()));
    FUZZ_CHECK(entries[i].data == planned[i].data);
    const int64_t mtime = files[i]->mtime();
    FUZZ_CHECK(entries[i].mtime == (format == ArchiveFormat::kZip ? ZipTime(mtime) : mtime));
  }
  return 0;
}
