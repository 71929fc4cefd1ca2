#pragma once
// Threads that start at one moment, for what must hold when callers race.
#include <functional>

namespace pravel::test {

// Runs `work(i)` for i from 0 to n - 1, each on a thread of its own, all let
// go together once every thread is waiting; returns when all have ended.
void RunAtOnce(int n, const std::function<void(int)>& work);

}  // namespace pravel::test
