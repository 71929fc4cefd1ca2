#pragma once
// Running one command of the benchmark and measuring it from outside: wall
// time, CPU time (user and system) and the largest resident set of the child.
#include <string>
#include <vector>

namespace bench {

struct Measured {
  int exitCode = -1;
  double wallMs = 0;
  double cpuMs = 0;
  long peakKb = 0;
  std::string out;  // what the command wrote to its standard output
};

// Runs `argv` (searched along PATH) with its standard output captured and
// its standard error passed on; stdin is /dev/null.
Measured Run(const std::vector<std::string>& argv);

}  // namespace bench
