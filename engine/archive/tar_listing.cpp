/*
 * Lists the regular files of a tar by walking it once from front to back. TarStream hands out
 * 512-byte blocks, and ListTarStream alternates between reading a header and consuming exactly the
 * data it announces, so that the next read lands on a header again. Values from a pax header are
 * held until the next header, which uses them up.
 */
#include "engine/archive/tar_listing.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/archive/input.h"
#include "engine/archive/tar_lookalike.h"

namespace ostrel {
namespace {

struct GzClose {
  void operator()(gzFile file) const { gzclose(file); }
};

// zlib reads a plain file as it is and gunzips a gzipped one; which of the
// two it found must be the one the format says.
class TarStream {
 public:
  TarStream(const std::string& path, bool gzipped) : file_(gzopen(path.c_str(), "rb")) {
    if (!file_) throw ArchiveError("cannot open " + path);
    // Asked before the first read, gzdirect makes zlib look at the file's start to decide.
    const bool plain = gzdirect(file_.get()) != 0;
    if (plain == gzipped)
      throw ArchiveError(path + (gzipped ? " is not gzip-compressed" : " is gzip-compressed, not a plain tar"));
  }

  // False at the end of the file.
  bool ReadBlock(char* block) {
    const int got = gzread(file_.get(), block, 512);
    if (got == 0) return false;
    if (got != 512) throw ArchiveError("truncated tar");
    return true;
  }
  std::string ReadData(uint64_t size) {
    std::string data;
    char block[512];
    // Whole blocks are read but only the wanted bytes kept: of 700 bytes, 512 come from the first
    // block and 188 from the second.
    for (uint64_t left = size; left > 0; left -= std::min<uint64_t>(left, 512)) {
      if (!ReadBlock(block)) throw ArchiveError("truncated tar");
      data.append(block, static_cast<size_t>(std::min<uint64_t>(left, 512)));
    }
    return data;
  }
  void Skip(uint64_t size) {
    char block[512];
    // Rounded up to whole blocks: 700 bytes give 1211 / 512 = 2, and 0 bytes give 0.
    for (uint64_t blocks = (size + 511) / 512; blocks > 0; --blocks) {
      if (!ReadBlock(block)) throw ArchiveError("truncated tar");
    }
  }

 private:
  std::unique_ptr<gzFile_s, GzClose> file_;
};

uint64_t Octal(const char* field, size_t length) {
  uint64_t v = 0;
  for (size_t i = 0; i < length && field[i] >= '0' && field[i] <= '7'; ++i) v = v * 8 + (field[i] - '0');
  return v;
}

std::string Field(const char* field, size_t length) { return std::string(field, strnlen(field, length)); }

// A TGZ's entries have no packed size: its tar is compressed as a whole.
std::vector<ListedEntry> ListTarStream(const std::string& path, bool gzipped) {
  TarStream tar(path, gzipped);
  std::vector<ListedEntry> entries;
  ListedEntry pax;
  bool havePax = false;
  char h[512];
  while (tar.ReadBlock(h)) {
    // Tested before the checksum, which a zero block fails: its field reads as 0 while its sum is
    // 256.
    if (std::all_of(h, h + 512, [](char c) { return c == 0; })) break;
    if (!PassesTarChecksum(reinterpret_cast<const uint8_t*>(h))) throw ArchiveError(path + " is not a tar");
    const char type = h[156];
    uint64_t size = Octal(&h[124], 12);
    if (type == 'x') {
      const std::string records = tar.ReadData(size);
      havePax = true;
      pax = ListedEntry{};
      // These two values mark a record that was not given, since 0 is a valid size and time.
      pax.size = UINT64_MAX;
      pax.mtime = INT64_MIN;
      for (size_t p = 0; p < records.size();) {
        const size_t blank = records.find(' ', p);
        if (blank == std::string::npos) break;
        const size_t length = std::stoull(records.substr(p, blank - p));
        if (length == 0 || p + length > records.size()) break;
        // For "14 path=a.txt" and its newline at p = 0, the blank is at 2, so the 10 bytes from 3
        // on are kept, without the newline.
        const std::string record = records.substr(blank + 1, p + length - blank - 2);
        const size_t eq = record.find('=');
        const std::string key = record.substr(0, eq), value = eq == std::string::npos ? "" : record.substr(eq + 1);
        if (key == "path") pax.name = value;
        if (key == "size") pax.size = std::stoull(value);
        if (key == "mtime") pax.mtime = std::stoll(value);
        p += length;
      }
      continue;
    }
    ListedEntry entry;
    entry.name = Field(h, 100);
    if (h[345] && std::memcmp(&h[257], "ustar", 5) == 0) entry.name = Field(&h[345], 155) + "/" + entry.name;
    entry.mtime = static_cast<int64_t>(Octal(&h[136], 12));
    if (havePax) {
      if (!pax.name.empty()) entry.name = pax.name;
      // This must come before Skip: the header's own size may be 0 when the real one does not fit
      // there.
      if (pax.size != UINT64_MAX) size = pax.size;
      if (pax.mtime != INT64_MIN) entry.mtime = pax.mtime;
      havePax = false;
    }
    entry.size = size;
    if (!gzipped) entry.packedSize = size;
    entry.method = "tar";
    tar.Skip(size);
    // Entries of other types, such as directories, are passed over with their data. NUL is the
    // older mark of a regular file.
    if (type == '0' || type == '\0') entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace

std::vector<ListedEntry> ListTar(const std::string& path) { return ListTarStream(path, false); }

std::vector<ListedEntry> ListTgz(const std::string& path) { return ListTarStream(path, true); }

}  // namespace ostrel
