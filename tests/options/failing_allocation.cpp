/*
 * Replaces the global operator new and delete with malloc and free, plus a per-thread flag that
 * makes one allocation throw.
 */
#include "tests/options/failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool t_failNext = false;

}  // namespace

void pravel::test::FailNextAllocation() { t_failNext = true; }

void* operator new(std::size_t size) {
  if (t_failNext) {
    t_failNext = false;
    throw std::bad_alloc();
  }
  // malloc(0) may return null, which would look like exhausted memory.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
