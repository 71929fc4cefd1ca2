#include "statistics.h"

#include <windows.h>

#include <initializer_list>
#include <limits>
#include <utility>

#include "win/handles.h"
#include "win/trace.h"

namespace pravel::statistics {
namespace {

uint64_t ReadCounter(HKEY key, const char* name) {
  DWORD type = 0;
  uint64_t value = 0;
  DWORD size = sizeof value;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_QWORD || size != sizeof value)
    return 0;
  return value;
}

LONG WriteCounter(HKEY key, const char* name, uint64_t value) {
  return RegSetValueExA(key, name, 0, REG_QWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

uint64_t Sum(uint64_t a, uint64_t b) {
  return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

// The send goes on whatever becomes of its statistics; the trace says so.
bool Traced(LONG rc, const char* what) noexcept {
  if (rc == ERROR_SUCCESS) return true;
  TraceWin32Failure("writing the statistics", static_cast<DWORD>(rc), what);
  return false;
}

// Adds to each named counter: all are written, or the first failure is reported.
bool Add(std::initializer_list<std::pair<const char*, uint64_t>> amounts) noexcept {
  RegKey key;
  if (!Traced(RegCreateKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, key.Put(), nullptr),
              kKeyPath))
    return false;
  bool written = true;
  for (const auto& [name, amount] : amounts)
    written = Traced(WriteCounter(key.Get(), name, Sum(ReadCounter(key.Get(), name), amount)), name) && written;
  return written;
}

}  // namespace

Statistics Read() noexcept {
  Statistics s;
  RegKey key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS) return s;
  s.compressed = ReadCounter(key.Get(), kCompressedValue);
  s.leftAsTheyCame = ReadCounter(key.Get(), kLeftAsTheyCameValue);
  s.bytesMerged = ReadCounter(key.Get(), kBytesMergedValue);
  s.bytesSent = ReadCounter(key.Get(), kBytesSentValue);
  return s;
}

bool AddCompressed(uint64_t bytesMerged, uint64_t bytesSent) noexcept {
  return Add({{kCompressedValue, 1}, {kBytesMergedValue, bytesMerged}, {kBytesSentValue, bytesSent}});
}

bool AddLeftAsItCame() noexcept { return Add({{kLeftAsTheyCameValue, 1}}); }

bool Reset() noexcept {
  LONG rc = RegDeleteTreeA(HKEY_CURRENT_USER, kKeyPath);
  return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

}  // namespace pravel::statistics
