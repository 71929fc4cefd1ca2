#include "archive/zip_writer.h"

#include <cstring>
#include <limits>

#include "archive/bytes.h"
#include "archive/dos_time.h"
#include "archive/entry_names.h"

namespace ostrel {
namespace {

constexpr uint32_t kMax32 = 0xFFFFFFFF;
constexpr uint16_t kMax16 = 0xFFFF;

constexpr uint16_t kFlagUtf8 = 1 << 11;
constexpr uint16_t kVersionStored = 10;
constexpr uint16_t kVersionDeflated = 20;
constexpr uint16_t kVersionZip64 = 45;
// Made by MS-DOS-compatible host (the file attributes are Windows ones), 4.5.
constexpr uint16_t kVersionMadeBy = kVersionZip64;
constexpr uint32_t kArchiveAttribute = 0x20;

constexpr uint16_t kZip64Tag = 0x0001;
constexpr uint16_t kTimestampTag = 0x5455;

struct Entry {
  uint64_t headerOffset = 0;
  EncodedEntry data;
};

class ZipContainer final : public EntrySink {
 public:
  ZipContainer(const FileList& files, ArchiveStream& out) : files_(files), out_(out), entries_(files.size()) {}

  void BeginEntry(size_t index) override {
    current_ = index;
    const InputFile& file = *files_[index];
    if (file.name().size() > kMax16) throw ArchiveError("name too long: " + file.name());
    Entry& entry = entries_[index];
    entry.headerOffset = out_.Position();
    WriteBytes(LocalHeader(file, entry));
    dataStart_ = out_.Position();
  }

  void WriteData(const void* data, size_t size) override { out_.Write(data, size); }

  void RestartEntry() override { out_.Rewind(dataStart_); }

  void EndEntry(const EncodedEntry& data) override {
    if (out_.Position() - dataStart_ != data.compressedSize)
      throw ArchiveError("entry data does not match its size: " + files_[current_]->name());
    Entry& entry = entries_[current_];
    entry.data = data;
    const LittleEndian header = LocalHeader(*files_[current_], entry);
    out_.Patch(entry.headerOffset, header.bytes().data(), header.size());
  }

  void Finish() {
    const uint64_t directoryOffset = out_.Position();
    // Readers take the 20 bytes before the end record for a ZIP64 locator
    // when they start with its signature: a last name that ends in one
    // (possible natively, where names may hold control characters) gets
    // real ZIP64 records there instead.
    bool endLooksLikeLocator = false;
    for (size_t i = 0; i < files_.size(); ++i) {
      const LittleEndian header = CentralHeader(*files_[i], entries_[i]);
      WriteBytes(header);
      endLooksLikeLocator = std::memcmp(header.bytes().data() + header.size() - 20, "PK\x06\x07", 4) == 0;
    }
    const uint64_t directorySize = out_.Position() - directoryOffset;
    const uint64_t count = files_.size();
    if (endLooksLikeLocator || count >= kMax16 || directorySize >= kMax32 || directoryOffset >= kMax32) {
      const uint64_t zip64End = out_.Position();
      WriteBytes(LittleEndian()
                     .U32(0x06064b50)
                     .U64(44)
                     .U16(kVersionMadeBy)
                     .U16(kVersionZip64)
                     .U32(0)
                     .U32(0)
                     .U64(count)
                     .U64(count)
                     .U64(directorySize)
                     .U64(directoryOffset));
      WriteBytes(LittleEndian().U32(0x07064b50).U32(0).U64(zip64End).U32(1));
    }
    const auto count16 = static_cast<uint16_t>(count < kMax16 ? count : kMax16);
    WriteBytes(LittleEndian()
                   .U32(0x06054b50)
                   .U16(0)
                   .U16(0)
                   .U16(count16)
                   .U16(count16)
                   .U32(Clamp32(directorySize))
                   .U32(Clamp32(directoryOffset))
                   .U16(0));
  }

 private:
  static uint32_t Clamp32(uint64_t v) { return v < kMax32 ? static_cast<uint32_t>(v) : kMax32; }

  // The extended timestamp is signed by its definition, but bsdtar and 7z read
  // it unsigned: a time before 1970 came out as 2096. Outside 1970 to 2038
  // the DOS time alone stands, clamped to its years, which every reader
  // takes alike.
  static bool HasUnixTime(const InputFile& file) {
    return file.mtime() >= 0 && file.mtime() <= std::numeric_limits<int32_t>::max();
  }

  // Any ZIP64 record for this entry, in its local or its central header.
  static bool NeedsZip64(const InputFile& file, const Entry& entry) {
    return file.size() >= kMax32 || entry.headerOffset >= kMax32;
  }

  uint16_t Version(const InputFile& file, const Entry& entry) const {
    if (NeedsZip64(file, entry)) return kVersionZip64;
    return entry.data.method == Method::kDeflated ? kVersionDeflated : kVersionStored;
  }

  // A name that is not UTF-8 (a native file's bytes) goes without the flag:
  // readers refuse an archive whose flagged name does not decode.
  static uint16_t Flags(const InputFile& file) {
    return !IsAscii(file.name()) && IsUtf8(file.name()) ? kFlagUtf8 : 0;
  }

  // The header's layout depends only on what is known before the data (the
  // name, the size, the time), so the final one can overwrite the first.
  LittleEndian LocalHeader(const InputFile& file, const Entry& entry) const {
    const bool zip64 = file.size() >= kMax32;
    LittleEndian extra;
    if (zip64) extra.U16(kZip64Tag).U16(16).U64(file.size()).U64(entry.data.compressedSize);
    if (HasUnixTime(file)) extra.U16(kTimestampTag).U16(5).Bytes("\x01").U32(static_cast<uint32_t>(file.mtime()));
    const DosTime dos = ToDosTime(file.mtime());
    return std::move(LittleEndian()
                         .U32(0x04034b50)
                         .U16(Version(file, entry))
                         .U16(Flags(file))
                         .U16(static_cast<uint16_t>(entry.data.method))
                         .U16(dos.time)
                         .U16(dos.date)
                         .U32(entry.data.crc32)
                         .U32(zip64 ? kMax32 : static_cast<uint32_t>(entry.data.compressedSize))
                         .U32(zip64 ? kMax32 : static_cast<uint32_t>(file.size()))
                         .U16(static_cast<uint16_t>(file.name().size()))
                         .U16(static_cast<uint16_t>(extra.size()))
                         .Bytes(file.name())
                         .Bytes(extra.bytes()));
  }

  LittleEndian CentralHeader(const InputFile& file, const Entry& entry) const {
    LittleEndian zip64;
    if (file.size() >= kMax32) zip64.U64(file.size());
    if (entry.data.compressedSize >= kMax32) zip64.U64(entry.data.compressedSize);
    if (entry.headerOffset >= kMax32) zip64.U64(entry.headerOffset);
    LittleEndian extra;
    if (zip64.size()) extra.U16(kZip64Tag).U16(static_cast<uint16_t>(zip64.size())).Bytes(zip64.bytes());
    if (HasUnixTime(file)) extra.U16(kTimestampTag).U16(5).Bytes("\x01").U32(static_cast<uint32_t>(file.mtime()));
    const DosTime dos = ToDosTime(file.mtime());
    return std::move(LittleEndian()
                         .U32(0x02014b50)
                         .U16(kVersionMadeBy)
                         .U16(Version(file, entry))
                         .U16(Flags(file))
                         .U16(static_cast<uint16_t>(entry.data.method))
                         .U16(dos.time)
                         .U16(dos.date)
                         .U32(entry.data.crc32)
                         .U32(Clamp32(entry.data.compressedSize))
                         .U32(Clamp32(file.size()))
                         .U16(static_cast<uint16_t>(file.name().size()))
                         .U16(static_cast<uint16_t>(extra.size()))
                         .U16(0)
                         .U16(0)
                         .U16(0)
                         .U32(kArchiveAttribute)
                         .U32(Clamp32(entry.headerOffset))
                         .Bytes(file.name())
                         .Bytes(extra.bytes()));
  }

  void WriteBytes(const LittleEndian& bytes) { out_.Write(bytes.bytes().data(), bytes.size()); }

  const FileList& files_;
  ArchiveStream& out_;
  std::vector<Entry> entries_;
  size_t current_ = 0;
  uint64_t dataStart_ = 0;
};

}  // namespace

void WriteZip(const FileList& files, ArchiveStream& out, EntryPipeline& pipeline) {
  ZipContainer container(files, out);
  pipeline.Run(files, container);
  container.Finish();
}

}  // namespace ostrel
