#pragma once
// One zlib deflate stream, raw (for ZIP entries) or with the gzip wrapper.
#include <cstdint>
#include <vector>

#include <zlib.h>

#include "archive/output.h"

namespace ostrel {

class Deflater {
 public:
  enum class Wrapper { kRaw, kGzip };
  Deflater(int level, Wrapper wrapper);
  ~Deflater();
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // Compresses `size` bytes, handing the output to `out`.
  void Compress(const void* data, size_t size, ByteSink& out);
  // Ends the stream.
  void Finish(ByteSink& out);
  // Compressed bytes handed out so far.
  uint64_t total_out() const { return total_out_; }

 private:
  void Run(int flush, ByteSink& out);

  z_stream z_{};
  std::vector<uint8_t> out_;
  uint64_t total_out_ = 0;
};

}  // namespace ostrel
