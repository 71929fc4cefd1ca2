/*
 * Counts the processors in the process's affinity mask, falling back to the library's count, then
 * to 1.
 */
#include "engine/archive/posix_cores.h"

#include <sched.h>

#include <thread>

namespace ostrel {

unsigned UsableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<unsigned>(n);
  }
  const unsigned n = std::thread::hardware_concurrency();
  return n ? n : 1;
}

}  // namespace ostrel
