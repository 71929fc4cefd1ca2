#pragma once
// MS-DOS date and time, in local time as ZIP readers expect them.
#include <cstdint>

namespace ostrel {

struct DosTime {
  uint16_t time;
  uint16_t date;
};

// Times before 1980 become 1980-01-01 00:00, times after 2107 the last DOS
// time; seconds are rounded down to even ones.
DosTime ToDosTime(int64_t unixTime);

// The reverse, for listings of archives without a Unix time.
int64_t FromDosTime(DosTime dos);

}  // namespace ostrel
