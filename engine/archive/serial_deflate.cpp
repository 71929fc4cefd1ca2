/*
 * Tries each file in list order as raw deflate, counting the output on its way to the sink. Once
 * that reaches the file's own size, the attempt is dropped, the entry restarted, and the file
 * opened and read again to be stored. Both paths share the read buffer that Run sizes first, and
 * take the CRC-32 over the uncompressed bytes.
 */
#include "archive/serial_deflate.h"

#include <zlib.h>

#include "archive/deflater.h"

namespace ostrel {
namespace {

constexpr size_t kReadSize = 256 * 1024;

// Passes the compressed bytes on to the container, and notices when they
// already outgrow the file, so that the rest need not be compressed.
class EntryData final : public ByteSink {
 public:
  EntryData(EntrySink& sink, uint64_t limit) : sink_(sink), limit_(limit) {}
  void Write(const void* data, size_t size) override {
    written_ += size;
    // For a 100-byte file, the write that brings the total to 100 is counted but withheld, so a
    // tie means stored.
    if (written_ < limit_) sink_.WriteData(data, size);
  }
  bool TooBig() const { return written_ >= limit_; }

 private:
  EntrySink& sink_;
  uint64_t limit_;
  uint64_t written_ = 0;
};

}  // namespace

void SerialDeflate::Run(const FileList& files, EntrySink& sink) {
  buffer_.resize(kReadSize);
  for (size_t i = 0; i < files.size(); ++i) {
    const InputFile& file = *files[i];
    sink.BeginEntry(i);
    EncodedEntry entry;
    if (level_ == 0 || file.size() == 0 || !TryDeflate(file, sink, entry)) {
      sink.RestartEntry();
      entry = Store(file, sink);
    }
    sink.EndEntry(entry);
  }
}

bool SerialDeflate::TryDeflate(const InputFile& file, EntrySink& sink, EncodedEntry& entry) {
  Deflater deflater(level_, Deflater::Wrapper::kRaw);
  EntryData out(sink, file.size());
  uLong crc = crc32(0, nullptr, 0);
  std::unique_ptr<Reader> reader = file.Open();
  const bool whole = ReadWhole(file, *reader, buffer_, [&](const uint8_t* data, size_t size) {
    crc = crc32_z(crc, data, size);
    deflater.Compress(data, size, out);
    return !out.TooBig();
  });
  if (!whole) return false;
  deflater.Finish(out);
  // Deflate may hold back output until Finish, so a small file can reach the limit only here.
  if (out.TooBig()) return false;
  entry = EncodedEntry{Method::kDeflated, static_cast<uint32_t>(crc), deflater.total_out()};
  return true;
}

EncodedEntry SerialDeflate::Store(const InputFile& file, EntrySink& sink) {
  uLong crc = crc32(0, nullptr, 0);
  std::unique_ptr<Reader> reader = file.Open();
  ReadWhole(file, *reader, buffer_, [&](const uint8_t* data, size_t size) {
    crc = crc32_z(crc, data, size);
    sink.WriteData(data, size);
    return true;
  });
  return EncodedEntry{Method::kStored, static_cast<uint32_t>(crc), file.size()};
}

}  // namespace ostrel
