#pragma once
// The engine that the sampler's command line names, loaded by its path.
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "hostapi/OstrelAPI.h"
#include "shared/win/handles.h"

namespace ostrel::sampler {

// What the sampler calls; a loaded engine's functions, or a test's.
struct EngineFunctions {
  LoadPlugInsFn loadPlugIns = nullptr;
  FreePlugInsFn freePlugIns = nullptr;
  GetCompressibleArchivesFn getCompressibleArchives = nullptr;
  CreateMergedArchiveFn createMergedArchive = nullptr;
};

// The engine cannot be used; the text says why, for the user.
class EngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Loads the engine at a full path, after checking that the file is there and
// exports every function the sampler calls; its plug-ins are loaded while the
// object lives.
class EngineLibrary {
 public:
  explicit EngineLibrary(const std::string& path);
  ~EngineLibrary();
  EngineLibrary(const EngineLibrary&) = delete;
  EngineLibrary& operator=(const EngineLibrary&) = delete;

  const EngineFunctions& Functions() const { return functions_; }
  // The archive types it can create, in its order.
  std::vector<std::string> CreatableTypes() const;

 private:
  pravel::Module module_;
  EngineFunctions functions_;
};

// "C:\..." or "\\server\share\...": a path that no search can redirect.
bool IsFullPath(const std::string& path);

}  // namespace ostrel::sampler
