#pragma once
// A bound on how many threads open and read files at once. Reading is cheap
// next to compressing, but threads that all open files together only queue
// in the file system (under Wine, in its single server process), and every
// open gets slower; a few at a time keep the workers fed.
#include "engine/archive/sync.h"

namespace ostrel {

class ReadSlots {
 public:
  explicit ReadSlots(unsigned count) : free_(count < 1 ? 1 : count) {}
  ReadSlots(const ReadSlots&) = delete;
  ReadSlots& operator=(const ReadSlots&) = delete;

  // Holds one slot while it lives.
  class Slot {
   public:
    explicit Slot(ReadSlots& slots) : slots_(slots) {
      std::unique_lock guard(slots_.lock_);
      slots_.freed_.wait(guard, [this] { return slots_.free_ > 0; });
      --slots_.free_;
    }
    ~Slot() {
      {
        std::lock_guard guard(slots_.lock_);
        ++slots_.free_;
      }
      slots_.freed_.notify_one();
    }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

   private:
    ReadSlots& slots_;
  };

 private:
  Mutex lock_;
  Condition freed_;
  unsigned free_;
};

}  // namespace ostrel
