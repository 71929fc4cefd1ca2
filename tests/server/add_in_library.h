#pragma once
// The add-in DLL of this build, loaded by file as COM loads an in-process
// server, with its four exports at hand.
#include <windows.h>
#include <objbase.h>

#include <string>

namespace pravel::test {

class AddInLibrary {
 public:
  // The DLL at `path`; by default the one beside this test program.
  explicit AddInLibrary(const std::string& path = DefaultPath());
  ~AddInLibrary();
  AddInLibrary(const AddInLibrary&) = delete;
  AddInLibrary& operator=(const AddInLibrary&) = delete;

  static std::string DefaultPath();

  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object) const;
  HRESULT CanUnloadNow() const;
  HRESULT Register() const;
  HRESULT Unregister() const;

 private:
  FARPROC Export(const char* name) const;
  HMODULE module_;
};

// Copies the DLL of this build to `path` (creating its folder).
void CopyAddIn(const std::string& path);

}  // namespace pravel::test
