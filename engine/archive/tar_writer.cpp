/*
 * Writes files one after another as a tar stream, without ever going back to change what is out.
 * For each file TarWriter::Add puts an optional pax header with its records, then the ustar
 * header, then the contents, padding each part to whole blocks. All output passes through Write,
 * whose running count decides the padding, and Finish must come last.
 */
#include "engine/archive/tar_writer.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/archive/entry_names.h"

namespace ostrel {
namespace {

constexpr size_t kBlock = 512;
// Readers expect whole records of 20 blocks.
constexpr size_t kRecord = 20 * kBlock;
constexpr size_t kNameField = 100;
constexpr uint64_t kMaxOctal11 = 077777777777;  // what 11 octal digits hold
constexpr size_t kReadSize = 256 * 1024;

using Header = std::array<char, kBlock>;

// `digits` octal digits and a terminating zero.
void PutOctal(char* field, size_t digits, uint64_t value) {
  // Fills from the last digit backwards, so 0644 in 7 digits becomes "0000644". Higher bits that
  // do not fit are dropped, which is why Add checks the ranges first.
  for (size_t i = digits; i-- > 0; value >>= 3) field[i] = static_cast<char>('0' + (value & 7));
  field[digits] = '\0';
}

// What readers that ignore pax headers show: the name with other than
// printable ASCII replaced, cut to the field.
std::string UstarName(const std::string& name) {
  std::string out = name.substr(0, kNameField);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '_';
  }
  return out;
}

Header MakeHeader(const std::string& name, char type, uint64_t size, uint64_t mtime) {
  Header h{};
  // The name is copied unchecked and must not exceed kNameField; both callers pass the result of
  // UstarName.
  std::memcpy(h.data(), name.data(), name.size());
  PutOctal(&h[100], 7, 0644);
  PutOctal(&h[108], 7, 0);
  PutOctal(&h[116], 7, 0);
  PutOctal(&h[124], 11, size);
  PutOctal(&h[136], 11, mtime);
  h[156] = type;
  std::memcpy(&h[257], "ustar", 6);
  std::memcpy(&h[263], "00", 2);
  // The sum counts its own field as blanks, so it is taken after every other field is set and
  // stored last. At most 512 * 255 = 130560, it fits in 6 octal digits.
  std::memset(&h[148], ' ', 8);
  unsigned sum = 0;
  for (char c : h) sum += static_cast<unsigned char>(c);
  PutOctal(&h[148], 6, sum);
  h[155] = ' ';
  return h;
}

// One "length key=value\n" record; the length counts its own digits.
void AddRecord(std::string& records, const std::string& key, const std::string& value) {
  const size_t rest = key.size() + value.size() + 3;  // blank, "=", newline
  // The length's own digits can lengthen it: with rest = 98, 99 would need 100, 100 would need
  // 101, and 101 holds.
  size_t length = rest + 1;
  while (std::to_string(length).size() + rest != length) ++length;
  records += std::to_string(length) + " " + key + "=" + value + "\n";
}

class TarWriter {
 public:
  explicit TarWriter(ByteSink& out) : out_(out), buffer_(kReadSize) {}

  void Add(const InputFile& file) {
    const bool nameFits = file.name().size() <= kNameField && IsAscii(file.name()) &&
                          UstarName(file.name()) == file.name();
    const bool sizeFits = file.size() <= kMaxOctal11;
    const bool timeFits = file.mtime() >= 0 && static_cast<uint64_t>(file.mtime()) <= kMaxOctal11;
    // For readers without pax, a time out of range is moved to the nearest one the field holds: -5
    // becomes 0, while the pax record keeps -5.
    const uint64_t ustarTime = timeFits ? static_cast<uint64_t>(file.mtime()) : file.mtime() < 0 ? 0 : kMaxOctal11;
    const std::string ustarName = UstarName(file.name());
    if (!nameFits || !sizeFits || !timeFits) {
      std::string records;
      // pax records are UTF-8 unless they say otherwise: bsdtar refuses a
      // path that does not decode (a native name in another encoding).
      if (!nameFits && !IsUtf8(file.name())) AddRecord(records, "hdrcharset", "BINARY");
      if (!nameFits) AddRecord(records, "path", file.name());
      if (!sizeFits) AddRecord(records, "size", std::to_string(file.size()));
      if (!timeFits) AddRecord(records, "mtime", std::to_string(file.mtime()));
      Put(MakeHeader(UstarName("PaxHeader/" + ustarName), 'x', records.size(), ustarTime));
      PutPadded(records.data(), records.size());
    }
    // A size over the limit is written as 0 here, and the pax record just written carries the real
    // one.
    Put(MakeHeader(ustarName, '0', sizeFits ? file.size() : 0, ustarTime));
    std::unique_ptr<Reader> reader = file.Open();
    ReadWhole(file, *reader, buffer_, [&](const uint8_t* data, size_t size) { Write(data, size); });
    Pad();
  }

  void Finish() {
    // Two zero blocks end the archive. After one 700-byte file that makes 1536 + 1024 = 2560
    // bytes, and 15 more blocks fill the record of 10240.
    const Header zero{};
    Put(zero);
    Put(zero);
    while (written_ % kRecord) Put(zero);
  }

 private:
  void Write(const void* data, size_t size) {
    out_.Write(data, size);
    written_ += size;
  }
  void Put(const Header& h) { Write(h.data(), h.size()); }
  void PutPadded(const void* data, size_t size) {
    Write(data, size);
    Pad();
  }
  void Pad() {
    static const char zeros[kBlock] = {};
    // The test keeps an already aligned stream from getting a whole block of zeros.
    if (written_ % kBlock) Write(zeros, kBlock - written_ % kBlock);
  }

  ByteSink& out_;
  std::vector<uint8_t> buffer_;
  uint64_t written_ = 0;
};

}  // namespace

void WriteTar(const FileList& files, ByteSink& out) {
  TarWriter tar(out);
  for (const auto& file : files) tar.Add(*file);
  tar.Finish();
}

}  // namespace ostrel
