#pragma once
// A fixed set of worker threads for one archive, started as work arrives.
// With one thread there are no workers: each task runs at once on the caller.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ostrel {

class WorkerPool {
 public:
  // A task gets the number of the worker running it, below Workers(), so that
  // each worker can keep its own compressor.
  using Task = std::function<void(unsigned worker)>;

  explicit WorkerPool(unsigned threads);
  // Drops the tasks not yet started and waits for the running ones.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  unsigned Workers() const { return workers_; }
  // Tasks must not throw.
  void Submit(Task task);

 private:
  void Work(unsigned worker);

  const unsigned workers_;
  std::mutex lock_;
  std::condition_variable ready_;
  std::deque<Task> tasks_;
  unsigned idle_ = 0;  // started threads that are not running a task
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace ostrel
