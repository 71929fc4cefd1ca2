/*
 * Keeps running totals in the user's registry. AddCompressed and AddLeftAsItCame go through Add,
 * which creates the key when needed, then reads, raises and rewrites each counter. Read never
 * creates the key, and after a successful Reset it gives zeros until the next addition.
 */
#include "shared/statistics.h"

#include <windows.h>

#include <initializer_list>
#include <limits>
#include <utility>

#include "shared/win/registry_key.h"
#include "shared/win/trace.h"

namespace pravel::statistics {
namespace {

uint64_t Sum(uint64_t a, uint64_t b) {
  // Compares with the room left, since a + b would already have wrapped: with b = 10, an a above
  // the maximum less 10 gives the maximum.
  return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

uint64_t ReadCounter(const registry::Key& key, const char* name) { return key.TryReadQword(name).value_or(0); }

// Adds to each named counter: all are written, or the first failure is
// reported. The send goes on whatever becomes of its statistics; the trace
// says so.
bool Add(std::initializer_list<std::pair<const char*, uint64_t>> amounts) noexcept {
  try {
    // Needs both rights, as each counter is read before it is written.
    registry::Key key = registry::Key::Create(HKEY_CURRENT_USER, kKeyPath, KEY_QUERY_VALUE | KEY_SET_VALUE);
    bool written = true;
    for (const auto& [name, amount] : amounts) {
      // Caught inside the loop, so that one counter's registry failure does not keep the others
      // from being written.
      try {
        key.WriteQword(name, Sum(ReadCounter(key, name), amount));
      } catch (const registry::RegistryError&) {
        TraceCaught("writing the statistics");
        written = false;
      }
    }
    return written;
  } catch (...) {
    TraceCaught("writing the statistics");
    return false;
  }
}

}  // namespace

Statistics Read() noexcept {
  Statistics s;
  const std::optional<registry::Key> key = registry::Key::Open(HKEY_CURRENT_USER, kKeyPath, KEY_QUERY_VALUE);
  if (!key) return s;
  s.compressed = ReadCounter(*key, kCompressedValue);
  s.leftAsTheyCame = ReadCounter(*key, kLeftAsTheyCameValue);
  s.bytesMerged = ReadCounter(*key, kBytesMergedValue);
  s.bytesSent = ReadCounter(*key, kBytesSentValue);
  return s;
}

bool AddCompressed(uint64_t bytesMerged, uint64_t bytesSent) noexcept {
  return Add({{kCompressedValue, 1}, {kBytesMergedValue, bytesMerged}, {kBytesSentValue, bytesSent}});
}

bool AddLeftAsItCame() noexcept { return Add({{kLeftAsTheyCameValue, 1}}); }

bool Reset() noexcept { return registry::DeleteTree(HKEY_CURRENT_USER, kKeyPath); }

}  // namespace pravel::statistics
