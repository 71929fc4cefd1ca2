// Comma text: reading any bytes gives some list without failing badly, and a
// list written and read again is the same list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/text/comma_text.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ostrel::fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> read = pravel::ReadCommaText(text);
  // What was read, written again, reads the same.
  FUZZ_CHECK(pravel::ReadCommaText(pravel::WriteCommaText(read)) == read);

  // The bytes as a list: items split at each byte 0xFF. No item holds a zero,
  // which ends the C string that comma text travels in.
  std::vector<std::string> items(1);
  for (char c : text) {
    if (c == '\0') {
      items.back() += '0';
    } else if (static_cast<uint8_t>(c) == 0xFF) {
      items.emplace_back();
    } else {
      items.back() += c;
    }
  }
  if (text.empty()) items.clear();
  FUZZ_CHECK(pravel::ReadCommaText(pravel::WriteCommaText(items)) == items);
  return 0;
}
