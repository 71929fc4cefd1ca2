/*
 * Loads an engine DLL in two passes: first it is only mapped and its exports are checked, then it
 * is loaded for use and checked again. After that the function pointers are filled in, the
 * plug-ins are loaded and the module passes to the object. The pointers point into that module, so
 * a copy of them must not be called once the object is gone. Each check that fails throws an
 * EngineError.
 */
#include "engine/sampler/engine_library.h"

#include <array>
#include <utility>

#include "shared/text/comma_text.h"
#include "shared/win/text.h"

namespace ostrel::sampler {
namespace {

constexpr std::array<const char*, 4> kRequiredExports{"LoadPlugIns", "FreePlugIns", "GetCompressibleArchives",
                                                      "CreateMergedArchive"};

std::string ErrorText(DWORD error) {
  std::string message = pravel::SystemMessage(error);
  return message.empty() ? "Windows error " + std::to_string(error) : message;
}

HMODULE Load(const std::string& path, DWORD flags) {
  HMODULE module = LoadLibraryExA(path.c_str(), nullptr, flags);
  if (!module) {
    std::string reason = ErrorText(GetLastError());
    // Some system messages keep a place for the file's name, as in "%1 is not a valid Win32
    // application.", which LoadLibraryEx does not fill in.
    if (const size_t at = reason.find("%1"); at != std::string::npos) reason.replace(at, 2, "the file");
    throw EngineError("The archive engine \"" + path + "\" cannot be loaded: " + reason);
  }
  return module;
}

void CheckExports(HMODULE module, const std::string& path) {
  // Gathers the missing names before throwing, so that the message lists them all and not just the
  // first.
  std::string missing;
  for (const char* name : kRequiredExports) {
    if (GetProcAddress(module, name)) continue;
    if (!missing.empty()) missing += ", ";
    missing += name;
  }
  if (!missing.empty())
    throw EngineError("\"" + path + "\" is not a Pravel archive engine: it does not export " + missing + ".");
}

}  // namespace

bool IsFullPath(const std::string& path) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  // The slash after the colon is required because "C:engine.dll" is relative to the current folder
  // of drive C.
  if (path.size() >= 3 && letter(path[0]) && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) return true;
  return path.size() >= 3 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\';
}

EngineLibrary::EngineLibrary(const std::string& path) {
  if (!IsFullPath(path))
    throw EngineError("The archive engine must be named by its full path, such as "
                      "C:\\Windows\\System32\\OstrelAPI.dll; \"" +
                      path + "\" is not one.");
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) throw EngineError("The archive engine \"" + path + "\" was not found.");
  if (attributes & FILE_ATTRIBUTE_DIRECTORY)
    throw EngineError("\"" + path + "\" is a folder, not an archive engine.");
  {
    // Mapped without running any of its code, to see whether it is an engine at all.
    pravel::Module probe(Load(path, DONT_RESOLVE_DLL_REFERENCES));
    // The probe's scope ends before the real load. While an image mapped this way stays in the
    // process, loading the same path can return it as it is, with its entry point never run.
    CheckExports(probe.Get(), path);
  }
  // Its own folder first for what it imports; never the current folder.
  pravel::Module engine(Load(path, LOAD_WITH_ALTERED_SEARCH_PATH));
  CheckExports(engine.Get(), path);
  functions_.loadPlugIns = pravel::ExportOf<LoadPlugInsFn>(engine.Get(), "LoadPlugIns");
  functions_.freePlugIns = pravel::ExportOf<FreePlugInsFn>(engine.Get(), "FreePlugIns");
  functions_.getCompressibleArchives = pravel::ExportOf<GetCompressibleArchivesFn>(engine.Get(), "GetCompressibleArchives");
  functions_.createMergedArchive = pravel::ExportOf<CreateMergedArchiveFn>(engine.Get(), "CreateMergedArchive");
  // The destructor runs only for an object whose constructor finished, so FreePlugIns is not
  // called unless this call has returned.
  functions_.loadPlugIns();
  module_ = std::move(engine);
}

// The plug-ins go before the module does.
EngineLibrary::~EngineLibrary() { functions_.freePlugIns(); }

std::vector<std::string> EngineLibrary::CreatableTypes() const {
  const char* list = functions_.getCompressibleArchives();
  // A null list becomes an empty one, so callers have a single case to test for an engine that
  // offers nothing.
  return list ? pravel::ReadCommaText(list) : std::vector<std::string>{};
}

}  // namespace ostrel::sampler
