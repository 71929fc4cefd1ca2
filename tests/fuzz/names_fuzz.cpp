// Names: a file named by the fuzzer's bytes (all a file name can hold: any
// but "/" and NUL), written into a ZIP and a TAR, lists back under exactly
// that name; ZIP marks a name that is not ASCII as UTF-8 and no other.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "archive/format.h"
#include "archive/listing.h"
#include "archive/merge.h"
#include "archive/posix_files.h"
#include "fuzz_input.h"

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
      FUZZ_CHECK(utf8 == !ascii);
    }
    std::filesystem::remove(archive);
  }
  return 0;
}
