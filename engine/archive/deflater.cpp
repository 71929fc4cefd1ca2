/*
 * Drives one zlib stream and passes its output to a ByteSink. Compress and Finish only set up the
 * input; Run makes the deflate calls and empties the shared buffer after each.
 */
#include "archive/deflater.h"

#include <climits>

#include "archive/input.h"

namespace ostrel {
namespace {

constexpr size_t kOutSize = 256 * 1024;

}  // namespace

Deflater::Deflater(int level, Wrapper wrapper) : out_(kOutSize) {
  // zlib reads a negative window size as raw deflate and 16 added to it as a gzip wrapper.
  const int windowBits = wrapper == Wrapper::kRaw ? -MAX_WBITS : MAX_WBITS + 16;
  if (deflateInit2(&z_, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw ArchiveError("cannot start deflate");
}

Deflater::~Deflater() { deflateEnd(&z_); }

void Deflater::Compress(const void* data, size_t size, ByteSink& out) {
  const auto* bytes = static_cast<const Bytef*>(data);
  while (size > 0) {
    // avail_in is a uInt, so a larger size_t is fed in several pieces.
    const uInt piece = size > UINT_MAX ? UINT_MAX : static_cast<uInt>(size);
    z_.next_in = const_cast<Bytef*>(bytes);
    z_.avail_in = piece;
    Run(Z_NO_FLUSH, out);
    bytes += piece;
    size -= piece;
  }
}

void Deflater::Finish(ByteSink& out) {
  z_.next_in = nullptr;
  z_.avail_in = 0;
  Run(Z_FINISH, out);
}

void Deflater::Run(int flush, ByteSink& out) {
  for (;;) {
    z_.next_out = out_.data();
    z_.avail_out = static_cast<uInt>(out_.size());
    const int rc = deflate(&z_, flush);
    if (rc == Z_STREAM_ERROR) throw ArchiveError("deflate failed");
    const size_t produced = out_.size() - z_.avail_out;
    if (produced) {
      out.Write(out_.data(), produced);
      total_out_ += produced;
    }
    // Without a flush, room left in the buffer means that zlib has taken all the input. Finishing
    // goes on until the stream's end is reported.
    if (flush == Z_FINISH ? rc == Z_STREAM_END : z_.avail_out != 0) return;
  }
}

}  // namespace ostrel
