#pragma once
// zlib's inflate, as the fuzz targets read back what the engine wrote.
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::fuzz {

// Inflates `stream` (windowBits as inflateInit2 takes them: -15 raw, 31 gzip),
// primed with `dictionary` for a raw one; nothing unless it ends exactly at
// the end of `stream` and gives at most `limit` bytes.
inline std::optional<std::string> Inflate(std::string_view stream, int windowBits, size_t limit,
                                          std::string_view dictionary = {}) {
  z_stream z{};
  if (inflateInit2(&z, windowBits) != Z_OK) return std::nullopt;
  if (!dictionary.empty() &&
      inflateSetDictionary(&z, reinterpret_cast<const Bytef*>(dictionary.data()),
                           static_cast<uInt>(dictionary.size())) != Z_OK) {
    inflateEnd(&z);
    return std::nullopt;
  }
  std::string out(limit + 1, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  z.avail_in = static_cast<uInt>(stream.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&z, Z_FINISH);
  const bool whole = rc == Z_STREAM_END && z.avail_in == 0;
  out.resize(z.total_out);
  inflateEnd(&z);
  if (!whole) return std::nullopt;
  return out;
}

}  // namespace ostrel::fuzz
