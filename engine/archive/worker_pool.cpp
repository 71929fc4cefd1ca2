#include "engine/archive/worker_pool.h"

#include <algorithm>

namespace ostrel {

WorkerPool::WorkerPool(unsigned workers, std::chrono::milliseconds idleRelease)
    : workers_(workers < 1 ? 1 : workers), idleRelease_(idleRelease), cache_(workers_) {}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
    tasks_.clear();
  }
  ready_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerPool::Submit(Task task, unsigned wanted) {
  std::unique_lock guard(lock_);
  tasks_.push_back(std::move(task));
  // A thread costs its start-up only when no started one is free to take the task.
  if (idle_ < tasks_.size() && threads_.size() < std::min(workers_, wanted)) {
    const auto worker = static_cast<unsigned>(threads_.size());
    threads_.emplace_back([this, worker] { Work(worker); });
    ++idle_;
  }
  guard.unlock();
  ready_.notify_one();
}

void WorkerPool::Work(unsigned worker) {
  std::unique_lock guard(lock_);
  const auto ready = [this] { return stopping_ || !tasks_.empty(); };
  for (bool holding = false;; holding = true) {
    // Once its share is let go, an idle worker sleeps until there is work.
    if (holding && !ready_.wait_for(guard, idleRelease_, ready)) {
      guard.unlock();
      cache_.coders.Release(worker);
      cache_.chunks.Clear();
      guard.lock();
    }
    ready_.wait(guard, ready);
    if (stopping_) return;
    --idle_;
    Task task = std::move(tasks_.front());
    tasks_.pop_front();
    guard.unlock();
    task(worker);
    guard.lock();
    ++idle_;
  }
}

}  // namespace ostrel
