#pragma once
// Worker threads, started as work arrives, up to a fixed number. One pool may
// serve many archives, one after the other or at once (the engine keeps one
// while its plug-ins are loaded, so that a send does not pay for starting
// threads, which is slow under Wine).
//
// The pool also keeps what its workers compress with, their coders and the
// chunks' buffers, so that an archive after the first allocates nothing anew:
// fresh memory costs page faults, which many threads at once make contend
// (much more under Wine, whose heap gives freed memory back). A worker idle
// for a while lets go of its share.
#include <chrono>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

#include "engine/archive/chunk.h"
#include "engine/archive/sync.h"

namespace ostrel {

class WorkerPool {
 public:
  // A task gets the number of the worker running it, below Workers(), so that
  // each worker can keep its own compressor.
  using Task = std::function<void(unsigned worker)>;

  static constexpr std::chrono::milliseconds kIdleRelease{30000};

  explicit WorkerPool(unsigned workers, std::chrono::milliseconds idleRelease = kIdleRelease);
  // Waits for the running tasks; tasks not yet started are dropped, so every
  // user must be done with the pool first.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  unsigned Workers() const { return workers_; }
  // Tasks must not throw. A thread is started for the task only while fewer
  // than `wanted` are: a small archive need not start them all, though the
  // ones already started may take its tasks.
  void Submit(Task task, unsigned wanted);
  ChunkCache& Cache() { return cache_; }

 private:
  void Work(unsigned worker);

  const unsigned workers_;
  const std::chrono::milliseconds idleRelease_;
  ChunkCache cache_;
  Mutex lock_;
  Condition ready_;
  std::deque<Task> tasks_;
  unsigned idle_ = 0;  // started threads that are not running a task
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace ostrel
