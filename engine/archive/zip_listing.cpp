/*
 * Lists a ZIP from the back: the end record is searched for first, it or its ZIP64 counterpart
 * locates the central directory, and each directory record gives one entry. ZipFile checks every
 * read against the file's size. The local headers and the data are not looked at, so sizes, times
 * and names are those the directory states.
 */
#include "engine/archive/zip_listing.h"

#include <algorithm>
#include <fstream>

#include "engine/archive/bytes.h"
#include "engine/archive/dos_time.h"
#include "engine/archive/input.h"

namespace ostrel {
namespace {

constexpr uint32_t kMax32 = 0xFFFFFFFF;

class ZipFile {
 public:
  explicit ZipFile(const std::string& path) : in_(path, std::ios::binary) {
    if (!in_) throw ArchiveError("cannot open " + path);
    in_.seekg(0, std::ios::end);
    size_ = static_cast<uint64_t>(in_.tellg());
  }
  uint64_t size() const { return size_; }
  std::vector<uint8_t> Read(uint64_t offset, size_t length) {
    // Written as a subtraction after the offset is checked, since offset + length could wrap
    // around.
    if (offset > size_ || length > size_ - offset) throw ArchiveError("ZIP record outside the file");
    std::vector<uint8_t> bytes(length);
    in_.seekg(static_cast<std::streamoff>(offset));
    if (!in_.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length)))
      throw ArchiveError("cannot read the ZIP file");
    return bytes;
  }

 private:
  std::ifstream in_;
  uint64_t size_ = 0;
};

}  // namespace

std::vector<ListedEntry> ListZip(const std::string& path) {
  ZipFile zip(path);
  // The end record has 22 fixed bytes and a comment of at most 65535, so it must start within this
  // tail.
  const size_t tail = static_cast<size_t>(std::min<uint64_t>(zip.size(), 22 + 0xFFFF));
  const uint64_t tailStart = zip.size() - tail;
  const std::vector<uint8_t> end = zip.Read(tailStart, tail);
  // The search goes backwards from the last place a record fits, and npos means there is none,
  // also for a file under 22 bytes.
  size_t at = tail < 22 ? std::string::npos : tail - 22;
  while (at != std::string::npos && GetU32(&end[at]) != 0x06054b50) at = at ? at - 1 : std::string::npos;
  if (at == std::string::npos) throw ArchiveError("no end of central directory");
  uint64_t count = GetU16(&end[at + 10]);
  uint64_t directorySize = GetU32(&end[at + 12]);
  uint64_t directoryOffset = GetU32(&end[at + 16]);
  const uint64_t endOffset = tailStart + at;
  // A ZIP64 locator, if there is one, takes the 20 bytes right before the end record; its offset 8
  // holds the position of the ZIP64 end record.
  if (endOffset >= 20) {
    const std::vector<uint8_t> locator = zip.Read(endOffset - 20, 20);
    if (GetU32(locator.data()) == 0x07064b50) {
      const std::vector<uint8_t> zip64 = zip.Read(GetU64(&locator[8]), 56);
      if (GetU32(zip64.data()) != 0x06064b50) throw ArchiveError("bad ZIP64 end record");
      count = GetU64(&zip64[32]);
      directorySize = GetU64(&zip64[40]);
      directoryOffset = GetU64(&zip64[48]);
    }
  }
  const std::vector<uint8_t> dir = zip.Read(directoryOffset, static_cast<size_t>(directorySize));
  std::vector<ListedEntry> entries;
  size_t p = 0;
  for (uint64_t i = 0; i < count; ++i) {
    if (p + 46 > dir.size() || GetU32(&dir[p]) != 0x02014b50) throw ArchiveError("bad central directory");
    const uint16_t method = GetU16(&dir[p + 10]);
    const DosTime dos{GetU16(&dir[p + 12]), GetU16(&dir[p + 14])};
    uint64_t packed = GetU32(&dir[p + 20]);
    uint64_t size = GetU32(&dir[p + 24]);
    const size_t nameLength = GetU16(&dir[p + 28]);
    const size_t extraLength = GetU16(&dir[p + 30]);
    const size_t commentLength = GetU16(&dir[p + 32]);
    const size_t next = p + 46 + nameLength + extraLength + commentLength;
    // Checked before the name and the extra fields are read, which lie between the 46 fixed bytes
    // and next.
    if (next > dir.size()) throw ArchiveError("bad central directory");
    ListedEntry entry;
    entry.name.assign(reinterpret_cast<const char*>(&dir[p + 46]), nameLength);
    entry.method = method == 8 ? "deflate" : method == 0 ? "store" : "method " + std::to_string(method);
    entry.mtime = FromDosTime(dos);
    for (size_t e = p + 46 + nameLength; e + 4 <= p + 46 + nameLength + extraLength;) {
      const uint16_t tag = GetU16(&dir[e]);
      const size_t length = GetU16(&dir[e + 2]);
      const uint8_t* field = &dir[e + 4];
      // A field that runs past the record ends the walk, and the entry keeps what was found so
      // far.
      if (e + 4 + length > next) break;
      if (tag == 0x0001) {
        size_t f = 0;
        // Only values whose 32-bit field is full are present, size before packed size. If just the
        // packed size is full, f is still 0 and its value is the first 8 bytes.
        if (size == kMax32 && f + 8 <= length) size = GetU64(field + f), f += 8;
        if (packed == kMax32 && f + 8 <= length) packed = GetU64(field + f), f += 8;
      } else if (tag == 0x5455 && length >= 5 && (field[0] & 1)) {
        // Bit 0 of the flags says a modification time follows. It replaces the DOS time and is
        // read as signed, so 0xFFFFFFFF is -1, a second before 1970.
        entry.mtime = static_cast<int32_t>(GetU32(field + 1));
      }
      e += 4 + length;
    }
    entry.size = size;
    entry.packedSize = packed;
    entries.push_back(std::move(entry));
    p = next;
  }
  return entries;
}

}  // namespace ostrel
