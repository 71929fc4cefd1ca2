#pragma once
// The locks and conditions the engine's threads share: Mutex works with
// std::lock_guard and std::unique_lock, and Condition waits on a
// std::unique_lock<Mutex>. Natively they are the C++ library's own. On
// Windows, the library's (winpthreads) wait and wake through kernel
// semaphores and events, which under Wine is a round trip to its server each
// time; the system's slim locks and condition variables wait in the process.
#ifdef _WIN32
#include "engine/archive/win_sync.h"
#else
#include <condition_variable>
#include <mutex>

namespace ostrel {

using Mutex = std::mutex;
using Condition = std::condition_variable;

}  // namespace ostrel
#endif
