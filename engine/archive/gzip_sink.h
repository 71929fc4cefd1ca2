#pragma once
// A gzip stream: what is written to it goes on compressed.
#include "archive/deflater.h"

namespace ostrel {

class GzipSink final : public ByteSink {
 public:
  GzipSink(ByteSink& out, int level) : out_(out), deflater_(level, Deflater::Wrapper::kGzip) {}
  void Write(const void* data, size_t size) override { deflater_.Compress(data, size, out_); }
  // Writes the end of the stream and its trailer.
  void Finish() { deflater_.Finish(out_); }

 private:
  ByteSink& out_;
  Deflater deflater_;
};

}  // namespace ostrel
