#pragma once
// What bench-dll and bench-read share: the process's CPU time and the list of
// files they are given.
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

// Kernel and user time of every thread of the process so far.
inline double CpuMilliseconds() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto ms = [](const FILETIME& t) { return (static_cast<uint64_t>(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 1e4; };
  return ms(kernel) + ms(user);
}

// One path per line, CR LF or LF.
inline std::vector<std::string> ReadList(const char* path) {
  std::vector<std::string> files;
  std::ifstream list(path);
  for (std::string line; std::getline(list, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) files.push_back(line);
  }
  return files;
}

}  // namespace bench
