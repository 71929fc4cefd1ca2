// Names: a file named by the fuzzer's bytes (all a file name can hold: any
// but "/" and NUL), written into a ZIP and a TAR, lists back under exactly
// that name; ZIP never marks an ASCII name as UTF-8 and always marks a valid
// UTF-8 one that is not ASCII.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/archive/format.h"
#include "engine/archive/listing.h"
#include "engine/archive/merge.h"
#include "engine/archive/posix_files.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing past U+10FFFF.
bool ValidUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<uint8_t>(s[i]);
    size_t n = 0;
    uint32_t c = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      n = 1, c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      n = 2, c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      n = 3, c = b & 0x07;
    } else {
      return false;
    }
    for (size_t k = 1; k <= n; ++k) {
      if (i + k >= s.size()) return false;
      const auto t = static_cast<uint8_t>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      c = c << 6 | (t & 0x3F);
    }
    if ((n == 2 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) || (n == 3 && (c < 0x10000 || c > 0x10FFFF)))
      return false;
    i += n + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ostrel;
  using namespace ostrel::fuzz;
  std::string name(reinterpret_cast<const char*>(data), size);
  for (char& c : name)
    if (c == '/' || c == '\0') c = '_';
  bool ascii = true;
  for (char c : name) ascii = ascii && static_cast<uint8_t>(c) < 0x80;
  static const std::string path = (std::filesystem::temp_directory_path() /
                                   ("pravel-names-" + std::to_string(getpid()))).string();
  for (ArchiveFormat format : {ArchiveFormat::kZip, ArchiveFormat::kTar}) {
    FileList files;
    files.push_back(std::make_unique<MemoryFile>(name, "x"));
    const std::string archive = path + "." + FormatName(format);
    auto out = CreatePosixOutput(archive);
    WriteArchive(format, files, 0, *out, nullptr);
    const auto listed = ListArchive(format, archive);
    FUZZ_CHECK(listed.size() == 1 && listed[0].name == name);
    if (format == ArchiveFormat::kZip) {
      std::ifstream in(archive, std::ios::binary);
      char header[8];
      in.read(header, sizeof header);
      const bool utf8 = static_cast<uint8_t>(header[7]) & 0x08;
      if (ascii) FUZZ_CHECK(!utf8);
      if (!ascii && ValidUtf8(name)) FUZZ_CHECK(utf8);
    }
    std::filesystem::remove(archive);
  }
  return 0;
}
