// The tar headers themselves: pax records exactly for what ustar cannot hold.
#include "engine/archive/tar_writer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/engine/native/test_files.h"

namespace ostrel {
namespace {

// Keeps the first bytes written and counts the rest.
class Capture final : public ByteSink {
 public:
  // The inner min keeps the subtraction from wrapping once head is full; from then on writes add
  // only to total, so 8 GiB of zeros leave 4096 bytes here.
  void Write(const void* data, size_t size) override {
    const size_t keep = std::min(size, kKeep - std::min(kKeep, head.size()));
    head.append(static_cast<const char*>(data), keep);
    total += size;
  }
  static constexpr size_t kKeep = 4096;
  std::string head;
  uint64_t total = 0;
};

// A field filled to its width has no NUL, like the 100-byte name, so the width must stop the scan.
std::string Field(const std::string& header, size_t at, size_t size) {
  return std::string(header.c_str() + at, strnlen(header.c_str() + at, size));
}

// The checksum's own eight bytes count as spaces, the others as unsigned values.
bool ChecksumIsRight(const std::string& header) {
  unsigned sum = 0;
  for (size_t i = 0; i < 512; ++i) sum += i >= 148 && i < 156 ? ' ' : static_cast<unsigned char>(header[i]);
  return std::stoul(Field(header, 148, 8), nullptr, 8) == sum;
}

TEST(TarHeaders, UsePaxOnlyForWhatUstarCannotHold) {
  const std::string name100(100, 'n');
  const struct {
    const char* what;
    std::unique_ptr<InputFile> file;
    // A record's leading number counts itself too: 3 digits, a space, path=, 101 name bytes and a
    // newline make 111.
    std::string pax;  // the records, empty for none
    std::string ustarName;
    std::string ustarSize;
  } cases[] = {
      {"plain", test::MemoryFile("letter.txt", "abc"), "", "letter.txt", "00000000003"},
      {"100-byte name", test::MemoryFile(name100, "abc"), "", name100, "00000000003"},
      {"101-byte name", test::MemoryFile(name100 + "x", "abc"), "111 path=" + name100 + "x\n", name100,
       "00000000003"},
      {"UTF-8 name", test::MemoryFile("Pr\xc3\xa4sentation.txt", "abc"), "26 path=Pr\xc3\xa4sentation.txt\n",
       "Pr__sentation.txt", "00000000003"},
      // pax records are UTF-8 unless they say otherwise.
      {"name not UTF-8", test::MemoryFile("Pr\xe4sentation.txt", "abc"),
       "21 hdrcharset=BINARY\n25 path=Pr\xe4sentation.txt\n", "Pr_sentation.txt", "00000000003"},
      {"largest ustar size", test::ZeroFile("big", 077777777777), "", "big", "77777777777"},
      {"size past ustar", test::ZeroFile("bigger", 077777777777 + 1), "19 size=8589934592\n", "bigger",
       "00000000000"},
      {"time before 1970", test::MemoryFile("old", "abc", -86400), "16 mtime=-86400\n", "old", "00000000003"},
  };
  for (const auto& c : cases) {
    // The const table's files cannot be moved into the list, so they are built again: size 3 means
    // abc, the others are zeros with the default time.
    FileList files;
    files.push_back(c.file->size() == 3 ? test::MemoryFile(c.file->name(), "abc", c.file->mtime())
                                        : test::ZeroFile(c.file->name(), c.file->size()));
    Capture out;
    WriteTar(files, out);
    std::string header = out.head.substr(0, 512);
    uint64_t dataStart = 512;
    // The pax header fills block 0 and its records block 1, which holds while they fit in 512
    // bytes; the file's own header follows at 1024.
    if (!c.pax.empty()) {
      EXPECT_EQ(header[156], 'x') << c.what;
      EXPECT_TRUE(ChecksumIsRight(header)) << c.what;
      EXPECT_EQ(out.head.substr(512, c.pax.size()), c.pax) << c.what;
      header = out.head.substr(1024, 512);
      dataStart = 1536;
    }
    EXPECT_EQ(header[156], '0') << c.what;
    EXPECT_EQ(Field(header, 0, 100), c.ustarName) << c.what;
    EXPECT_EQ(Field(header, 124, 12), c.ustarSize) << c.what;
    EXPECT_EQ(Field(header, 100, 8), "0000644") << c.what;
    // Split so that the NUL and the digits do not merge into one octal escape; the length keeps
    // the NUL from ending the string.
    EXPECT_EQ(header.substr(257, 8), std::string("ustar\0" "00", 8)) << c.what;
    EXPECT_TRUE(ChecksumIsRight(header)) << c.what;
    // Data padded to blocks, two zero blocks, whole records of 20 blocks.
    const uint64_t padded = (files[0]->size() + 511) / 512 * 512;
    // For letter.txt, 512 + 512 + 1024 is 2048, rounded up to 10240.
    EXPECT_EQ(out.total, (dataStart + padded + 1024 + 10239) / 10240 * 10240) << c.what;
  }
}

}  // namespace
}  // namespace ostrel
