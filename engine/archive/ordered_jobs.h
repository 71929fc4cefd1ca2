#pragma once
// Jobs run on a worker pool and are taken back in the order they were given,
// whatever order they finish in. The caller bounds the jobs in flight, and so
// the memory they hold, and the threads started for them. Without a pool each
// job runs as it is given.
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>

#include "engine/archive/sync.h"
#include "engine/archive/worker_pool.h"

namespace ostrel {

// Job has `void Run(unsigned worker)`, which may throw: the exception comes
// back out of TakeOldest.
template <class Job>
class OrderedJobs {
 public:
  // At most `workers` of the pool's threads are started for the jobs, and
  // `limit` jobs are in flight at once.
  OrderedJobs(WorkerPool* pool, unsigned workers, size_t limit)
      : pool_(pool), workers_(workers), limit_(limit < 1 ? 1 : limit) {}
  // Jobs not yet started are skipped; running ones are waited for, since
  // they use what their owner holds.
  ~OrderedJobs() {
    std::unique_lock guard(state_->lock);
    state_->abandoned = true;
    state_->finished.wait(guard, [this] { return state_->running == 0; });
  }
  OrderedJobs(const OrderedJobs&) = delete;
  OrderedJobs& operator=(const OrderedJobs&) = delete;

  bool Empty() const { return jobs_.empty(); }
  bool Full() const { return jobs_.size() >= limit_; }

  void Submit(std::unique_ptr<Job> job) {
    jobs_.push_back(std::make_unique<Entry>(std::move(job)));
    Entry* entry = jobs_.back().get();
    if (!pool_) {
      {
        std::lock_guard guard(state_->lock);
        ++state_->running;
      }
      Run(*state_, *entry, 0);
      return;
    }
    pool_->Submit([state = state_, entry](unsigned worker) {
      {
        std::lock_guard guard(state->lock);
        if (state->abandoned) return;
        ++state->running;
      }
      Run(*state, *entry, worker);
    }, workers_);
  }

  // Whether the oldest job has run, without waiting for it.
  bool OldestDone() {
    std::lock_guard guard(state_->lock);
    return !jobs_.empty() && jobs_.front()->done;
  }

  // Waits for the oldest job and hands it back.
  std::unique_ptr<Job> TakeOldest() {
    Entry& entry = *jobs_.front();
    {
      std::unique_lock guard(state_->lock);
      state_->awaited = &entry;
      state_->finished.wait(guard, [&] { return entry.done; });
      state_->awaited = nullptr;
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

  // Shared with the tasks in the pool's queue, which may outlive the jobs.
  struct State {
    Mutex lock;
    Condition finished;
    const Entry* awaited = nullptr;  // the job TakeOldest waits for
    unsigned running = 0;
    bool abandoned = false;
  };

  static void Run(State& state, Entry& entry, unsigned worker) {
    try {
      entry.job->Run(worker);
    } catch (...) {
      entry.error = std::current_exception();
    }
    bool wake;
    {
      std::lock_guard guard(state.lock);
      entry.done = true;
      --state.running;
      // Only the job the writer waits for, or the last one running when the
      // jobs are abandoned, wakes it: a wake-up is a system call, and a
      // costly one under Wine.
      wake = state.awaited == &entry || (state.abandoned && state.running == 0);
    }
    if (wake) state.finished.notify_all();
  }

  WorkerPool* const pool_;
  const unsigned workers_;
  const size_t limit_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::deque<std::unique_ptr<Entry>> jobs_;
};

}  // namespace ostrel
