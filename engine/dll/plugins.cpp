#include "engine/dll/plugins.h"

#include <windows.h>

#include <bit>
#include <mutex>
#include <string>
#include <vector>

#include "engine/archive/format.h"
#include "shared/text/comma_text.h"

namespace ostrel::plugins {
namespace {

std::mutex lock;
int loads = 0;

// Kept apart from the DLL's static objects: those go while the loader holds
// its lock, where waiting for threads to end would wait forever. A host that
// unloads the engine without its last FreePlugIns leaves idle workers behind.
std::shared_ptr<WorkerPool>& SharedWorkers() {
  static auto* workers = new std::shared_ptr<WorkerPool>;
  return *workers;
}

// The processors this process may run on: its affinity, as the system or a
// user's start command (taskset, "start /affinity") set it.
unsigned UsableProcessors() {
  DWORD_PTR process = 0, system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0) return 1;
  return static_cast<unsigned>(std::popcount(static_cast<uint64_t>(process)));
}

}  // namespace

void Load() {
  std::lock_guard guard(lock);
  ++loads;
}

void Free() {
  std::shared_ptr<WorkerPool> released;
  {
    std::lock_guard guard(lock);
    if (loads == 0) return;
    if (--loads == 0) {
      released = std::move(SharedWorkers());
    }
  }
  // The workers stop here, outside the lock, unless an archive still uses them.
}

bool Loaded() {
  std::lock_guard guard(lock);
  return loads > 0;
}

const char* ArchiveTypes() {
  // Made once and never changed or freed: a caller may read it on any thread
  // while another asks again, and until it frees the plug-ins.
  static const std::string* const types = [] {
    std::vector<std::string> names;
    for (ArchiveFormat f : kAllFormats) names.emplace_back(FormatName(f));
    return new std::string(pravel::WriteCommaText(names));
  }();
  std::lock_guard guard(lock);
  return loads == 0 ? nullptr : types->c_str();
}

std::shared_ptr<WorkerPool> Workers() {
  std::lock_guard guard(lock);
  if (loads == 0) return nullptr;
  std::shared_ptr<WorkerPool>& workers = SharedWorkers();
  if (!workers) {
    const unsigned processors = UsableProcessors();
    if (processors > 1) workers = std::make_shared<WorkerPool>(processors);
  }
  return workers;
}

}  // namespace ostrel::plugins
