/*
 * Packs Unix times into the DOS date and time words and back, through the C library's local time,
 * so results depend on the machine's time zone.
 */
#include "engine/archive/dos_time.h"

#include <ctime>

namespace ostrel {
namespace {

bool LocalTime(int64_t unixTime, std::tm& out) {
  const std::time_t t = static_cast<std::time_t>(unixTime);
#ifdef _WIN32
  return localtime_s(&out, &t) == 0;
#else
  return localtime_r(&t, &out) != nullptr;
#endif
}

}  // namespace

DosTime ToDosTime(int64_t unixTime) {
  constexpr DosTime kFirst{0, (0 << 9) | (1 << 5) | 1};
  constexpr DosTime kLast{(23 << 11) | (59 << 5) | 29, (127 << 9) | (12 << 5) | 31};
  std::tm tm{};
  if (!LocalTime(unixTime, tm)) return unixTime < 0 ? kFirst : kLast;
  const int year = tm.tm_year + 1900;
  if (year < 1980) return kFirst;
  if (year > 2107) return kLast;
  // 2024-03-15 13:45:31 gives time 0x6DAF and date 0x586F; the odd second is lost.
  return DosTime{static_cast<uint16_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2),
                 static_cast<uint16_t>((year - 1980) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday)};
}

int64_t FromDosTime(DosTime dos) {
  std::tm tm{};
  tm.tm_year = (dos.date >> 9) + 80;
  tm.tm_mon = ((dos.date >> 5) & 15) - 1;
  tm.tm_mday = dos.date & 31;
  tm.tm_hour = dos.time >> 11;
  tm.tm_min = (dos.time >> 5) & 63;
  tm.tm_sec = (dos.time & 31) * 2;
  // Lets mktime work out whether daylight saving applied. It also normalizes fields out of range:
  // a zero date becomes 1979-11-30.
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

}  // namespace ostrel
