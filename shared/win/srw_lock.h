#pragma once
// Holders of a slim reader/writer lock for one scope: shared for readers,
// exclusive for writers.
#include <windows.h>

namespace pravel {

class ReadLock {
 public:
  explicit ReadLock(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockShared(&lock_); }
  ~ReadLock() { ReleaseSRWLockShared(&lock_); }
  ReadLock(const ReadLock&) = delete;
  ReadLock& operator=(const ReadLock&) = delete;

 private:
  SRWLOCK& lock_;
};

class WriteLock {
 public:
  explicit WriteLock(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
  ~WriteLock() { ReleaseSRWLockExclusive(&lock_); }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

 private:
  SRWLOCK& lock_;
};

}  // namespace pravel
