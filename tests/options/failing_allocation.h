#pragma once
// The program's operator new, replaced so that a test can make memory run
// out: the next allocation of the calling thread throws std::bad_alloc.
namespace pravel::test {

void FailNextAllocation();

}  // namespace pravel::test
