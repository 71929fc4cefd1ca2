// The parallel deflate of ZIP entries and the parallel gzip of TGZ, on
// fuzzer-chosen layouts: files of sizes around the chunks' edges (empty ones
// too), written to the gzip stream in pieces of any size, on 1 to 4 workers.
// Each entry and the gzip stream must inflate back to the bytes, with their
// CRC-32s, and the same bytes must come out for any number of workers.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/archive/parallel_deflate.h"
#include "engine/archive/parallel_gzip.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/fuzz_pool.h"
#include "tests/fuzz/inflate.h"

namespace ostrel::fuzz {
namespace {

struct Entry {
  std::string data;
  EncodedEntry encoded;
  bool ended = false;
};

class Entries final : public EntrySink {
 public:
  explicit Entries(size_t count) : entries(count) {}
  void BeginEntry(size_t index) override {
    FUZZ_CHECK(index == next_);
    current_ = index;
    ++next_;
  }
  void WriteData(const void* data, size_t size) override {
    entries[current_].data.append(static_cast<const char*>(data), size);
  }
  void RestartEntry() override { entries[current_].data.clear(); }
  void EndEntry(const EncodedEntry& entry) override {
    entries[current_].encoded = entry;
    entries[current_].ended = true;
  }
  std::vector<Entry> entries;

 private:
  size_t current_ = 0;
  size_t next_ = 0;
};

class Collect final : public ByteSink {
 public:
  void Write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), size); }
  std::string bytes;
};

uint32_t Crc(const std::string& s) {
  return static_cast<uint32_t>(crc32_z(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(s.data()), s.size()));
}

void Zip(FuzzInput& in, int level, unsigned workers) {
  FileList files;
  const size_t count = in.Byte() % 5;
  size_t total = 0;
  for (size_t i = 0; i < count && total < 3 * kChunkSize; ++i) {
    const size_t size = EdgeSize(in);
    total += size;
    files.push_back(std::make_unique<MemoryFile>("f" + std::to_string(i), Content(in, size)));
  }
  Entries sink(files.size());
  ParallelDeflate(level, Pool(workers)).Run(files, sink);
  Entries alone(files.size());
  ParallelDeflate(level, nullptr).Run(files, alone);
  for (size_t i = 0; i < files.size(); ++i) {
    const auto& file = static_cast<const MemoryFile&>(*files[i]);
    const Entry& e = sink.entries[i];
    FUZZ_CHECK(e.ended);
    FUZZ_CHECK(e.data == alone.entries[i].data);
    FUZZ_CHECK(e.encoded.compressedSize == e.data.size());
    FUZZ_CHECK(e.encoded.crc32 == Crc(file.data()));
    if (e.encoded.method == Method::kStored) {
      FUZZ_CHECK(e.data == file.data());
    } else {
      FUZZ_CHECK(level > 0);
      // Deflated only when that is shorter.
      FUZZ_CHECK(e.data.size() < file.data().size());
      const auto back = Inflate(e.data, -15, file.data().size());
      FUZZ_CHECK(back && *back == file.data());
    }
  }
}

std::string Gzip(const std::string& data, const std::vector<size_t>& pieces, int level, unsigned workers) {
  Collect out;
  ParallelGzip gzip(out, level, Pool(workers), data.size());
  size_t at = 0;
  for (size_t piece : pieces) {
    const size_t n = std::min(piece, data.size() - at);
    gzip.Write(data.data() + at, n);
    at += n;
  }
  gzip.Write(data.data() + at, data.size() - at);
  gzip.Finish();
  return out.bytes;
}

void Tgz(FuzzInput& in, int level, unsigned workers) {
  const std::string data = Content(in, EdgeSize(in) + (in.Bool() ? EdgeSize(in) : 0));
  std::vector<size_t> pieces;
  for (size_t i = in.Byte() % 8; i > 0; --i) pieces.push_back(in.Bool() ? EdgeSize(in) : in.Byte());
  const std::string gz = Gzip(data, pieces, level, workers);
  const auto back = Inflate(gz, 31, data.size());
  FUZZ_CHECK(back && *back == data);
  // The same stream on one thread, written in one piece.
  FUZZ_CHECK(Gzip(data, {}, level, 1) == gz);
}

}  // namespace
}  // namespace ostrel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ostrel::fuzz;
  FuzzInput in(data, size);
  const bool zip = in.Bool();
  const int level = in.Byte() % 10;
  const unsigned workers = 1 + in.Byte() % kMostWorkers;
  if (zip) {
    Zip(in, level, workers);
  } else {
    Tgz(in, level, workers);
  }
  return 0;
}
