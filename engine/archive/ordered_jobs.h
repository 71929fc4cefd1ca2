#pragma once
// Jobs run on a worker pool and are taken back in the order they were given,
// whatever order they finish in. The caller bounds the jobs in flight, and so
// the memory they hold.
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>

#include "archive/worker_pool.h"

namespace ostrel {

// Job has `void Run(unsigned worker)`, which may throw: the exception comes
// back out of TakeOldest.
template <class Job>
class OrderedJobs {
 public:
  OrderedJobs(unsigned threads, size_t limit) : limit_(limit < 1 ? 1 : limit), pool_(threads) {}
  OrderedJobs(const OrderedJobs&) = delete;
  OrderedJobs& operator=(const OrderedJobs&) = delete;

  unsigned Workers() const { return pool_.Workers(); }
  bool Empty() const { return jobs_.empty(); }
  bool Full() const { return jobs_.size() >= limit_; }

  void Submit(std::unique_ptr<Job> job) {
    jobs_.push_back(std::make_unique<Entry>(std::move(job)));
    Entry* entry = jobs_.back().get();
    pool_.Submit([this, entry](unsigned worker) {
      try {
        entry->job->Run(worker);
      } catch (...) {
        entry->error = std::current_exception();
      }
      bool awaited;
      {
        std::lock_guard guard(lock_);
        entry->done = true;
        awaited = awaited_ == entry;
      }
      // Only the job the writer waits for wakes it: a wake-up is a system
      // call, and a costly one under Wine.
      if (awaited) finished_.notify_one();
    });
  }

  // Whether the oldest job has run, without waiting for it.
  bool OldestDone() {
    std::lock_guard guard(lock_);
    return !jobs_.empty() && jobs_.front()->done;
  }

  // Waits for the oldest job and hands it back.
  std::unique_ptr<Job> TakeOldest() {
    Entry& entry = *jobs_.front();
    {
      std::unique_lock guard(lock_);
      awaited_ = &entry;
      finished_.wait(guard, [&] { return entry.done; });
      awaited_ = nullptr;
    }
    std::unique_ptr<Entry> taken = std::move(jobs_.front());
    jobs_.pop_front();
    if (taken->error) std::rethrow_exception(taken->error);
    return std::move(taken->job);
  }

 private:
  struct Entry {
    explicit Entry(std::unique_ptr<Job> j) : job(std::move(j)) {}
    std::unique_ptr<Job> job;
    std::exception_ptr error;
    bool done = false;
  };

  const size_t limit_;
  std::mutex lock_;
  std::condition_variable finished_;
  std::deque<std::unique_ptr<Entry>> jobs_;
  Entry* awaited_ = nullptr;  // the job TakeOldest waits for
  // Last, so that it goes first: no task runs once the jobs are gone.
  WorkerPool pool_;
};

}  // namespace ostrel
