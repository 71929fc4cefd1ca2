#pragma once
// The engine's plug-ins: the archive types it offers while they are loaded,
// and the workers that compress. Loads and frees are counted, so that one
// user freeing them does not take the types away from another that still
// holds them.
#include <memory>

#include "engine/archive/worker_pool.h"

namespace ostrel::plugins {

void Load();
// Without a matching Load, nothing happens.
void Free();
bool Loaded();

// The type names as comma text, in a buffer of the engine's that stays valid
// and unchanged for as long as the engine is loaded; null while no plug-ins are.
const char* ArchiveTypes();

// One worker per processor the process may run on, started as the first
// archives need them and kept until the last Free, so that each send does not
// pay for starting threads; null while nothing is loaded, or on a single
// processor. Whoever holds the pool keeps it working past that Free.
std::shared_ptr<WorkerPool> Workers();

}  // namespace ostrel::plugins
