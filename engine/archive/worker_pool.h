#pragma once
// Worker threads, started as work arrives, up to a fixed number. One pool may
// serve many archives, one after the other or at once (the engine keeps one
// while its plug-ins are loaded, so that a send does not pay for starting
// threads, which is slow under Wine).
#include <deque>
#include <functional>
#include <thread>
#include <vector>

#include "archive/sync.h"

namespace ostrel {

class WorkerPool {
 public:
  // A task gets the number of the worker running it, below Workers(), so that
  // each worker can keep its own compressor.
  using Task = std::function<void(unsigned worker)>;

  explicit WorkerPool(unsigned workers);
  // Waits for the running tasks; tasks not yet started are dropped, so every
  // user must be done with the pool first.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  unsigned Workers() const { return workers_; }
  // Tasks must not throw.
  void Submit(Task task);

 private:
  void Work(unsigned worker);

  const unsigned workers_;
  Mutex lock_;
  Condition ready_;
  std::deque<Task> tasks_;
  unsigned idle_ = 0;  // started threads that are not running a task
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace ostrel
