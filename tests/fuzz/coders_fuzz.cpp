// Every deflate coder and ChunkCoder, on bytes the fuzzer chooses or makes:
// what a coder writes must inflate back to its input exactly, through zlib,
// with the history before it as the dictionary, whether it ends the stream
// or leaves it for another piece.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/archive/chunk_coder.h"
#include "engine/archive/literal_blocks.h"
#include "engine/archive/match_coder.h"
#include "engine/archive/stored_blocks.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/inflate.h"

namespace ostrel::fuzz {
namespace {

// The final empty stored block that closes a piece which did not end the stream.
constexpr char kClose[] = {1, 0, 0, static_cast<char>(0xFF), static_cast<char>(0xFF)};

void Check(const ByteBuffer& out, const std::string& input, size_t history, size_t size, bool last) {
  std::string stream(reinterpret_cast<const char*>(out.data()), out.size());
  if (!last) stream.append(kClose, sizeof kClose);
  const std::string_view dictionary(input.data() + history - std::min(history, kHistory), std::min(history, kHistory));
  const auto back = Inflate(stream, -15, size, dictionary);
  FUZZ_CHECK(back.has_value());
  FUZZ_CHECK(*back == input.substr(history, size));
}

}  // namespace
}  // namespace ostrel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ostrel;
  using namespace ostrel::fuzz;
  FuzzInput in(data, size);
  const uint8_t coder = in.Byte() % 3;
  const int level = 1 + in.Byte() % 9;
  const bool last = in.Bool();
  const bool levelZero = in.Byte() % 10 == 0;  // for ChunkCoder, which stores everything then
  // Made bytes reach the edges; the input's own explore the codes.
  std::string input;
  size_t history = 0;
  if (in.Bool()) {
    history = std::min<size_t>(EdgeSize(in), 40000);
    input = Content(in, history + EdgeSize(in));
  } else {
    history = in.Byte() % 8 == 0 ? in.Below(4096) : 0;
    input = in.Rest();
    history = std::min(history, input.size());
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(input.data());
  const size_t n = input.size() - history;
  ByteBuffer out;
  switch (coder) {
    case 0: {
      MatchCoder matches(level);
      matches.Encode(bytes + history, n, history, last, out);
      Check(out, input, history, n, last);
      break;
    }
    case 1: {
      LiteralCoder literals;
      literals.Plan(bytes + history, n);
      if (literals.Encode(bytes + history, n, last, out)) Check(out, input, history, n, last);
      else FUZZ_CHECK(out.size() == 0);
      break;
    }
    default: {
      ChunkCoder chunks(levelZero ? 0 : level);
      if (chunks.Encode(bytes + history, n, history, last, out) == ChunkForm::kCoded) {
        FUZZ_CHECK(out.size() < StoredFormSize(n));
        Check(out, input, history, n, last);
      } else {
        FUZZ_CHECK(out.size() == 0);
      }
      break;
    }
  }
  return 0;
}
