/*
 * Wraps the Windows primitives so that standard guards can hold a Mutex and a Condition can wait
 * on it. Both waits need the guard to own the lock: it is released while the thread sleeps and
 * held again whenever the predicate runs. They loop because a thread can wake without its
 * condition being true.
 */
#pragma once
// sync.h on Windows: slim reader/writer locks, taken exclusively, and
// condition variables.
#include <windows.h>

#include <chrono>
#include <mutex>

namespace ostrel {

class Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;
  void lock() { AcquireSRWLockExclusive(&lock_); }
  bool try_lock() { return TryAcquireSRWLockExclusive(&lock_) != 0; }
  void unlock() { ReleaseSRWLockExclusive(&lock_); }

 private:
  friend class Condition;
  SRWLOCK lock_ = SRWLOCK_INIT;
};

class Condition {
 public:
  Condition() = default;
  Condition(const Condition&) = delete;
  Condition& operator=(const Condition&) = delete;
  template <class Ready>
  void wait(std::unique_lock<Mutex>& guard, Ready ready) {
    while (!ready()) SleepConditionVariableSRW(&condition_, &guard.mutex()->lock_, INFINITE, 0);
  }
  // False when `ready` still does not hold after `timeout`.
  template <class Rep, class Period, class Ready>
  bool wait_for(std::unique_lock<Mutex>& guard, const std::chrono::duration<Rep, Period>& timeout, Ready ready) {
    // Fixed once, so that early wake-ups do not prolong the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!ready()) {
      // Cut to whole milliseconds: 0.6 ms left counts as 0 and ends the wait.
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) return false;
      SleepConditionVariableSRW(&condition_, &guard.mutex()->lock_, static_cast<DWORD>(left), 0);
    }
    return true;
  }
  void notify_one() { WakeConditionVariable(&condition_); }
  void notify_all() { WakeAllConditionVariable(&condition_); }

 private:
  CONDITION_VARIABLE condition_ = CONDITION_VARIABLE_INIT;
};

}  // namespace ostrel
