#include "statistics.h"

#include <windows.h>

#include <initializer_list>
#include <limits>
#include <utility>

#include "win/handles.h"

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

bool WriteCounter(HKEY key, const char* name, uint64_t value) {
  return RegSetValueExA(key, name, 0, REG_QWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
         ERROR_SUCCESS;
}

uint64_t Sum(uint64_t a, uint64_t b) {
  return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

// Adds to each named counter: all are written, or the first failure is reported.
bool Add(std::initializer_list<std::pair<const char*, uint64_t>> amounts) noexcept {
  RegKey key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, key.Put(), nullptr) != ERROR_SUCCESS)
    return false;
  bool written = true;
  for (const auto& [name, amount] : amounts)
    written = WriteCounter(key.Get(), name, Sum(ReadCounter(key.Get(), name), amount)) && written;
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
