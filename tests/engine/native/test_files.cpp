/*
 * Builds input files whose listed size, real size and point of failure can be set apart, the bytes
 * to fill them, and a temporary folder that removes itself. The file makers all return a TestFile,
 * which tells InputFile the listed size and opens readers that know the real one. The generators
 * start from fixed seeds, so equal calls give equal bytes and archives written separately can be
 * compared.
 */
#include "tests/engine/native/test_files.h"

#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/archive/chunk.h"

namespace ostrel::test {
namespace {

class SpanReader final : public Reader {
 public:
  // Reads `size` bytes of `data`, or zeros when `data` is empty; fails past `failAt`.
  SpanReader(const std::string* data, uint64_t size, uint64_t failAt) : data_(data), size_(size), failAt_(failAt) {}
  // A read that crosses failAt_ comes back short and the next one throws: with 100 bytes failing
  // at 40, 64 bytes asked at 0 give 40, and a read at 40 fails. At or past the end it returns 0.
  size_t ReadAt(uint64_t offset, void* buffer, size_t size) override {
    if (offset >= failAt_) throw ArchiveError("read error");
    const uint64_t at = std::min(offset, size_);
    const uint64_t end = std::min({size_, at + size, failAt_});
    const size_t n = static_cast<size_t>(end - at);
    if (data_->empty()) {
      std::memset(buffer, 0, n);
    } else {
      std::memcpy(buffer, data_->data() + at, n);
    }
    return n;
  }

 private:
  const std::string* data_;
  uint64_t size_;
  uint64_t failAt_;
};

// Its readers point into data_ and own nothing, so the file must outlive them. Data that is not
// empty must hold at least actual_ bytes.
class TestFile final : public InputFile {
 public:
  TestFile(const std::string& name, uint64_t listed, int64_t mtime, std::string data, uint64_t actual,
           uint64_t failAt)
      : InputFile(name, listed, mtime), data_(std::move(data)), actual_(actual), failAt_(failAt) {}
  std::unique_ptr<Reader> Open() const override { return std::make_unique<SpanReader>(&data_, actual_, failAt_); }

 private:
  std::string data_;
  uint64_t actual_;
  uint64_t failAt_;
};

}  // namespace

std::unique_ptr<InputFile> MemoryFile(const std::string& name, std::string data, int64_t mtime) {
  const uint64_t size = data.size();
  // Empty data stands for zeros in the reader; an empty file reads nothing anyway.
  return std::make_unique<TestFile>(name, size, mtime, std::move(data), size, UINT64_MAX);
}

std::unique_ptr<InputFile> ZeroFile(const std::string& name, uint64_t size, int64_t mtime) {
  return std::make_unique<TestFile>(name, size, mtime, std::string(), size, UINT64_MAX);
}

std::unique_ptr<InputFile> FailingFile(const std::string& name, uint64_t size, uint64_t good) {
  return std::make_unique<TestFile>(name, size, 1710235800, Incompressible(static_cast<size_t>(size)), size, good);
}

// A negative delta works through unsigned wraparound, 100 and -1 giving 99, but must not exceed
// listed, or the size becomes huge.
std::unique_ptr<InputFile> ChangedFile(const std::string& name, uint64_t listed, int64_t delta) {
  const uint64_t actual = listed + delta;
  return std::make_unique<TestFile>(name, listed, 1710235800, Compressible(static_cast<size_t>(actual)), actual,
                                    UINT64_MAX);
}

std::string Compressible(size_t size) {
  std::string text;
  for (int line = 0; text.size() < size; ++line) text += "Line " + std::to_string(line) + " of a plain letter.\n";
  text.resize(size);
  return text;
}

// Sentences of 5 to 16 words, about one in four ending its line. Plain remainders of mt19937 give
// the same text with every standard library.
std::string Prose(size_t size) {
  static const char* const kWords[] = {"the",     "report",  "meeting", "of",      "a",      "quarter",  "sales",
                                       "figures", "were",    "higher",  "than",    "planned", "and",     "we",
                                       "will",    "discuss", "next",    "steps",   "in",      "March",   "region",
                                       "team",    "budget",  "for",     "customers", "north", "office",  "plan"};
  std::mt19937 random(11);
  std::string text;
  while (text.size() < size) {
    const int words = 5 + static_cast<int>(random() % 12);
    for (int w = 0; w < words; ++w) {
      if (w) text += ' ';
      text += kWords[random() % std::size(kWords)];
    }
    text += random() % 4 ? ". " : ".\n";
  }
  text.resize(size);
  return text;
}

// Small values are the likeliest, and those from 256 up wrap round to 0. The standard leaves the
// distribution's algorithm open, so the bytes may differ between libraries.
std::string Skewed(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::geometric_distribution<int> value(0.02);
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(value(random) & 0xFF);
  return s;
}

std::vector<std::pair<std::string, std::string>> ChunkEdgeFiles() {
  const size_t chunk = kChunkSize;
  std::string repeated;
  // At 20000 bytes, the previous copy lies within deflate's window of 32768, so matches can reach
  // back to it though the block itself hardly repeats.
  const std::string block = Incompressible(20000);
  while (repeated.size() < 3 * chunk) repeated += block;
  return {
      {"empty", ""},
      {"one byte", "x"},
      {"chunk less one.txt", Prose(chunk - 1)},
      {"chunk.txt", Prose(chunk)},
      {"chunk and one.txt", Prose(chunk + 1)},
      {"random, three chunks.bin", Incompressible(3 * chunk + 7)},
      // Stored as it is while no chunk shrinks, then a deflate stream.
      {"random, then text.bin", Incompressible(chunk) + Prose(chunk)},
      {"text, then random.bin", Prose(chunk) + Incompressible(chunk + 3)},
      // The last chunk shrinks by less than the stored blocks before it cost.
      {"random, then a little text.bin", Incompressible(chunk) + std::string(20, 'a')},
      {"skewed.bin", Skewed(2 * chunk + 100)},
      {"repeated block.bin", repeated},
      {"zeros.bin", std::string(3 * chunk, '\0')},
  };
}

// The seed is fixed, so a shorter result is the beginning of a longer one.
std::string Incompressible(size_t size) {
  std::mt19937 random(42);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// Made on the first call and kept until the program exits; callers must not delete it.
WorkerPool* Workers() {
  static WorkerPool pool(4);
  return &pool;
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ostrel-test-XXXXXX").string();
  // mkdtemp writes the final name over the X's, so pattern must be writable and is copied to path_
  // only afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // With an error code, remove_all reports a failed removal here instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempFolder::Entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces what the file held; its folder must exist already. The stream closes on return, so the
// bytes can be read back at once.
void WriteAll(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out << data;
}

}  // namespace ostrel::test
