// The ZIP, TAR and TGZ writers on fuzzer-chosen sets of files: names of any
// bytes a file name can hold and of any length, sizes around the chunks' and
// blocks' edges, empty files, times out of the formats' ranges, levels and
// workers. The archive must list back, through the project's listing, every
// file's name and size, and each entry's bytes, read with zlib, must be the
// file's. A writer may refuse a set only with ArchiveError, leaving nothing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/archive/format.h"
#include "engine/archive/listing.h"
#include "engine/archive/merge.h"
#include "engine/archive/posix_files.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/fuzz_pool.h"
#include "tests/fuzz/inflate.h"

namespace ostrel::fuzz {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

uint32_t U16(const std::string& s, size_t at) {
  return static_cast<uint8_t>(s[at]) | static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8;
}

// Each entry's bytes, walking the local headers in order.
void CheckZipData(const std::string& zip, const std::vector<ListedEntry>& listed, const FileList& files) {
  size_t at = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    FUZZ_CHECK(at + 30 <= zip.size());
    FUZZ_CHECK(zip.compare(at, 4, "PK\x03\x04") == 0);
    const size_t data = at + 30 + U16(zip, at + 26) + U16(zip, at + 28);
    const uint64_t packedSize = listed[i].packedSize.value();
    FUZZ_CHECK(data + packedSize <= zip.size());
    const std::string_view packed(zip.data() + data, packedSize);
    const std::string& original = static_cast<const MemoryFile&>(*files[i]).data();
    if (listed[i].method == "store") {
      FUZZ_CHECK(packed == original);
    } else {
      FUZZ_CHECK(listed[i].method == "deflate");
      const auto back = Inflate(packed, -15, original.size());
      FUZZ_CHECK(back && *back == original);
    }
    at = data + packedSize;
  }
}

// Each regular entry's bytes, walking the tar's headers; pax headers are
// skipped, the listing has read them.
void CheckTarData(const std::string& tar, const FileList& files) {
  size_t at = 0;
  for (size_t i = 0; i < files.size();) {
    FUZZ_CHECK(at + 512 <= tar.size());
    const char type = tar[at + 156];
    uint64_t size = 0;
    for (size_t k = 124; k < 135 && tar[at + k] >= '0' && tar[at + k] <= '7'; ++k) size = size * 8 + (tar[at + k] - '0');
    at += 512;
    if (type == 'x') {
      at += (size + 511) / 512 * 512;
      continue;
    }
    const std::string& original = static_cast<const MemoryFile&>(*files[i]).data();
    FUZZ_CHECK(type == '0');
    FUZZ_CHECK(at + original.size() <= tar.size());
    FUZZ_CHECK(tar.compare(at, original.size(), original) == 0);
    at += (original.size() + 511) / 512 * 512;
    ++i;
  }
}

// A name a file can have: any bytes but "/" and NUL.
std::string Name(FuzzInput& in) {
  const uint8_t pick = in.Byte();
  std::string name;
  if (pick < 8) {
    // Long: past the ustar fields, now and then past ZIP's 65,535.
    name = std::string(pick < 2 ? 65536 + pick : 100 + pick * 40, 'n') + in.Bytes(in.Byte() % 16);
  } else {
    name = in.Bytes(pick % 48);
  }
  for (char& c : name)
    if (c == '/' || c == '\0') c = '_';
  return name;
}

int64_t Time(FuzzInput& in) {
  switch (in.Byte() % 8) {
    case 0:
      return -1;
    case 1:
      return int64_t{1} << 34;  // past the 11 octal digits
    case 2:
      return 0;
    default:
      return 1710235800 + in.Below(100000);
  }
}

}  // namespace
}  // namespace ostrel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ostrel;
  using namespace ostrel::fuzz;
  FuzzInput in(data, size);
  const ArchiveFormat format = kAllFormats[in.Byte() % std::size(kAllFormats)];
  const int level = in.Byte() % 10;
  const unsigned workers = 1 + in.Byte() % kMostWorkers;
  FileList files;
  size_t total = 0;
  for (size_t i = 1 + in.Byte() % 6; i > 0 && total < 3 * kChunkSize; --i) {
    std::string name = Name(in);
    const int64_t mtime = Time(in);
    const size_t bytes = in.Bool() ? EdgeSize(in) : in.Byte();
    total += bytes;
    files.push_back(std::make_unique<MemoryFile>(std::move(name), Content(in, bytes), mtime));
  }

  static const std::string path = (std::filesystem::temp_directory_path() /
                                   ("pravel-fuzz-" + std::to_string(getpid()))).string();
  const std::string archive = path + "." + FormatName(format);
  try {
    auto out = CreatePosixOutput(archive);
    WriteArchive(format, files, level, *out, Pool(workers));
  } catch (const ArchiveError&) {
    FUZZ_CHECK(!std::filesystem::exists(archive));
    return 0;
  }
  const std::vector<ListedEntry> listed = ListArchive(format, archive);
  FUZZ_CHECK(listed.size() == files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    FUZZ_CHECK(listed[i].name == files[i]->name());
    FUZZ_CHECK(listed[i].size == files[i]->size());
  }
  const std::string bytes = ReadAll(archive);
  std::filesystem::remove(archive);
  if (format == ArchiveFormat::kZip) {
    CheckZipData(bytes, listed, files);
  } else if (format == ArchiveFormat::kTar) {
    CheckTarData(bytes, files);
  } else {
    const auto tar = Inflate(bytes, 31, 8 * kChunkSize + 100000);
    FUZZ_CHECK(tar.has_value());
    CheckTarData(*tar, files);
  }
  return 0;
}
