#pragma once
// Worker pools for the fuzz targets, kept from run to run: starting threads
// for each run would be most of its time.
#include <memory>

#include "engine/archive/worker_pool.h"

namespace ostrel::fuzz {

constexpr unsigned kMostWorkers = 4;

// A pool of `workers` (at most kMostWorkers), or none for one worker.
inline WorkerPool* Pool(unsigned workers) {
  static std::unique_ptr<WorkerPool> pools[kMostWorkers + 1];
  if (workers <= 1) return nullptr;
  if (!pools[workers]) pools[workers] = std::make_unique<WorkerPool>(workers);
  return pools[workers].get();
}

}  // namespace ostrel::fuzz
