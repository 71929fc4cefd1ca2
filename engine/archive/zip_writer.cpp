#include "engine/archive/zip_writer.h"

#include <cstring>
#include <limits>
#include <string>

#include "engine/archive/bytes.h"
#include "engine/archive/dos_time.h"
#include "engine/archive/entry_names.h"
#include "engine/archive/tar_lookalike.h"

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
// An extra field that readers skip (no format claims the ID): only its length
// counts, when the archive's start must move.
constexpr uint16_t kPaddingTag = 0xD935;

// The first local header's padding field: its whole size (0 for none) and
// the value of its last byte.
struct Padding {
  uint16_t size = 0;
  uint8_t last = 0;
};

struct Entry {
  uint64_t headerOffset = 0;
  EncodedEntry data;
};

class ZipContainer final : public EntrySink {
 public:
  // With a padding, the first entry must come out as `first` says: the
  // padding was chosen for its header.
  ZipContainer(const FileList& files, ArchiveStream& out, Padding padding = {}, const EncodedEntry* first = nullptr)
      : files_(files), out_(out), entries_(files.size()), padding_(padding), first_(first) {}

  void BeginEntry(size_t index) override {
    current_ = index;
    const InputFile& file = *files_[index];
    if (file.name().size() > kMax16) throw ArchiveError("name too long: " + file.name());
    Entry& entry = entries_[index];
    entry.headerOffset = out_.Position();
    WriteBytes(LocalHeader(file, entry, PaddingOf(index)));
    dataStart_ = out_.Position();
  }

  void WriteData(const void* data, size_t size) override { out_.Write(data, size); }

  void RestartEntry() override { out_.Rewind(dataStart_); }

  void EndEntry(const EncodedEntry& data) override {
    if (out_.Position() - dataStart_ != data.compressedSize)
      throw ArchiveError("entry data does not match its size: " + files_[current_]->name());
    if (current_ == 0 && first_ &&
        (data.method != first_->method || data.crc32 != first_->crc32 || data.compressedSize != first_->compressedSize))
      throw ArchiveError("file changed while being read: " + files_[0]->name());
    Entry& entry = entries_[current_];
    entry.data = data;
    const LittleEndian header = LocalHeader(*files_[current_], entry, PaddingOf(current_));
    out_.Patch(entry.headerOffset, header.bytes().data(), header.size());
  }

  const EncodedEntry& First() const { return entries_.front().data; }

  // A padding after which the first 512 bytes are the first local header's
  // alone and do not pass for a TAR header. A header of up to 507 bytes is
  // padded to 512, and the field's last byte is what may change; a longer
  // one gets the field's 4 bytes, then 5 or 6, which its length fields
  // count. Each change raises the sums by 1 or 2 and leaves
  // the checksum field as it is, so of three tries at most two pass: one for
  // the unsigned sum, one for the signed.
  Padding PaddingAgainstTar() const {
    const InputFile& file = *files_.front();
    const Entry& entry = entries_.front();
    const size_t plain = LocalHeader(file, entry, {}).size();
    const bool toTheEnd = plain + 5 <= kTarHeaderSize;
    Padding padding{static_cast<uint16_t>(toTheEnd ? kTarHeaderSize - plain : 4), 0};
    for (int tries = 0; tries < 2 && PassesTarChecksum(LocalHeader(file, entry, padding).bytes().data()); ++tries) {
      if (toTheEnd) {
        ++padding.last;
      } else {
        ++padding.size;
      }
    }
    return padding;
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

  Padding PaddingOf(size_t index) const { return index == 0 ? padding_ : Padding{}; }

  // The header's layout depends only on what is known before the data (the
  // name, the size, the time, the padding), so the final one can overwrite
  // the first.
  LittleEndian LocalHeader(const InputFile& file, const Entry& entry, Padding padding) const {
    const bool zip64 = file.size() >= kMax32;
    LittleEndian extra;
    if (zip64) extra.U16(kZip64Tag).U16(16).U64(file.size()).U64(entry.data.compressedSize);
    if (HasUnixTime(file)) extra.U16(kTimestampTag).U16(5).Bytes("\x01").U32(static_cast<uint32_t>(file.mtime()));
    if (padding.size) {
      std::string bytes(padding.size - 4u, '\0');
      if (!bytes.empty()) bytes.back() = static_cast<char>(padding.last);
      extra.U16(kPaddingTag).U16(static_cast<uint16_t>(bytes.size())).Bytes(bytes);
    }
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
  const Padding padding_;
  const EncodedEntry* const first_;
  size_t current_ = 0;
  uint64_t dataStart_ = 0;
};

}  // namespace

void WriteZip(const FileList& files, ArchiveStream& out, EntryPipeline& pipeline) {
  ZipContainer plain(files, out);
  pipeline.Run(files, plain);
  plain.Finish();
  const std::vector<uint8_t>& start = out.Start();
  if (start.size() < kTarHeaderSize || !PassesTarChecksum(start.data())) return;
  // A sound ZIP that bsdtar would list as a TAR: it happens to about one
  // archive in thousands whose start is compressed data. The archive is
  // written again with the first local header padded, since the bytes after
  // it must move and what is written cannot be read back; the files are read
  // again, and the first must give what its header was padded for.
  const EncodedEntry first = plain.First();
  ZipContainer padded(files, out, plain.PaddingAgainstTar(), &first);
  out.Rewind(0);
  pipeline.Run(files, padded);
  padded.Finish();
}

}  // namespace ostrel
