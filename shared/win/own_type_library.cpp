/*
 * Loads the type library out of the module's own file and caches it with the type information
 * looked up so far. OwnTypeLibrary, OwnTypeInfo and ReleaseOwnTypeLibrary each hold g_lock for
 * their whole run, so load, lookup and release never overlap. ProgIdOf works on the caller's
 * library and touches none of this state.
 */
#include "shared/win/own_type_library.h"

#include <oleauto.h>

#include <utility>
#include <vector>

#include "shared/win/bstr.h"
#include "shared/win/com_error.h"
#include "shared/win/srw_lock.h"
#include "shared/win/this_module.h"

namespace pravel {
namespace {

struct Loaded {
  ComPtr<ITypeLib> library;
  std::vector<std::pair<GUID, ComPtr<ITypeInfo>>> infos;
};

// Made on first use and freed only by ReleaseOwnTypeLibrary: no destructor
// runs at process exit.
Loaded* g_loaded = nullptr;
SRWLOCK g_lock = SRWLOCK_INIT;

// Under the lock.
Loaded& Load() {
  if (!g_loaded) {
    const std::wstring path = ModuleFileNameW(ThisModule());
    if (path.empty()) throw ComError(HRESULT_FROM_WIN32(GetLastError()));
    ComPtr<ITypeLib> library;
    Check(LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.Put()));
    // Set only once the load has succeeded: after a failure g_loaded is still null and the next
    // call tries again.
    g_loaded = new Loaded{std::move(library), {}};
  }
  return *g_loaded;
}

}  // namespace

ITypeLib* OwnTypeLibrary() {
  WriteLock lock(g_lock);
  return Load().library.Get();
}

ComPtr<ITypeInfo> OwnTypeInfo(const GUID& guid) {
  WriteLock lock(g_lock);
  Loaded& loaded = Load();
  for (const auto& [known, info] : loaded.infos)
    if (known == guid) return info;
  ComPtr<ITypeInfo> info;
  Check(loaded.library->GetTypeInfoOfGuid(guid, info.Put()));
  // The cache keeps its own reference, so the caller's stays valid after ReleaseOwnTypeLibrary.
  loaded.infos.emplace_back(guid, info);
  return info;
}

void ReleaseOwnTypeLibrary() {
  WriteLock lock(g_lock);
  delete std::exchange(g_loaded, nullptr);
}

std::string ProgIdOf(ITypeLib* library, REFCLSID clsid) {
  Bstr server;
  // Index -1 asks for the documentation of the library itself.
  Check(library->GetDocumentation(-1, server.Put(), nullptr, nullptr, nullptr));
  ComPtr<ITypeInfo> info;
  Check(library->GetTypeInfoOfGuid(clsid, info.Put()));
  Bstr name;
  Check(info->GetDocumentation(MEMBERID_NIL, name.Put(), nullptr, nullptr, nullptr));
  return server.ToAnsi() + "." + name.ToAnsi();
}

}  // namespace pravel
