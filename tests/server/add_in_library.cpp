/*
 * Loads the add-in DLL for as long as an AddInLibrary object lives and calls its COM entry points,
 * each looked up by name at the time of the call. A missing DLL or export throws, while the
 * HRESULT of an entry point goes back to the caller unjudged.
 */
#include "tests/server/add_in_library.h"

#include <stdexcept>

#include "shared/path.h"
#include "tests/support/child_process.h"

namespace pravel::test {

// A throw here skips the destructor, so FreeLibrary gets only a module that was loaded.
AddInLibrary::AddInLibrary(const std::string& path) : module_(LoadLibraryA(path.c_str())) {
  if (!module_) throw std::runtime_error("cannot load " + path);
}

AddInLibrary::~AddInLibrary() { FreeLibrary(module_); }

std::string AddInLibrary::DefaultPath() { return BinFolder() + "OstrelAddIn.dll"; }

FARPROC AddInLibrary::Export(const char* name) const {
  FARPROC f = GetProcAddress(module_, name);
  if (!f) throw std::runtime_error(std::string("no export ") + name);
  return f;
}

HRESULT AddInLibrary::GetClassObject(REFCLSID clsid, REFIID iid, void** object) const {
  using Fn = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(Export("DllGetClassObject")))(clsid, iid, object);
}

HRESULT AddInLibrary::CanUnloadNow() const {
  using Fn = HRESULT(STDAPICALLTYPE*)();
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(Export("DllCanUnloadNow")))();
}

HRESULT AddInLibrary::Register() const {
  using Fn = HRESULT(STDAPICALLTYPE*)();
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(Export("DllRegisterServer")))();
}

HRESULT AddInLibrary::Unregister() const {
  using Fn = HRESULT(STDAPICALLTYPE*)();
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(Export("DllUnregisterServer")))();
}

void CopyAddIn(const std::string& path) {
  // The search starts after a drive root such as "C:\"; for "C:\a\b\x.dll" it makes "C:\a", then
  // "C:\a\b". Failures are ignored because a folder may already exist.
  const std::string folder = ExtractFilePath(path);
  // Every missing folder on the way.
  for (size_t at = folder.find('\\', 3); at != std::string::npos; at = folder.find('\\', at + 1))
    CreateDirectoryA(folder.substr(0, at).c_str(), nullptr);
  if (!CopyFileA(AddInLibrary::DefaultPath().c_str(), path.c_str(), FALSE))
    throw std::runtime_error("cannot copy the add-in to " + path);
}

}  // namespace pravel::test
