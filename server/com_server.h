#pragma once
// The COM server of OstrelAddIn.dll: one per process, made at library start-up.
// It gives the type library (loaded from the DLL's own file when the first
// factory is made, and kept until shutdown) and holds the class factories
// (newest first).
#include <windows.h>
#include <oaidl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shared/win/own_type_library.h"

namespace pravel::server {

class ClassFactory;

class ComServer {
 public:
  // The server of this process; it exists from library start-up to shutdown.
  static ComServer& Instance();
  static bool Exists();
  static void Create(HMODULE module);
  static void Destroy();

  HMODULE module() const { return module_; }
  // The DLL's full path in its long form.
  std::string ModulePath() const;
  // The embedded type library, loaded on first use and kept until shutdown.
  ITypeLib* TypeLib() { return OwnTypeLibrary(); }

  // Adds a factory in front of the others.
  void AddFactory(std::unique_ptr<ClassFactory> factory);
  // The factory serving `clsid`, or null (under the reader lock).
  ClassFactory* FindFactory(REFCLSID clsid);
  // Calls `f` on every factory, newest first (under the writer lock).
  void ForEachFactory(const std::function<void(ClassFactory&)>& f);

  // The references held on the factories.
  long FactoryCount();

  // S_OK when no object, server lock or factory reference is left.
  HRESULT CanUnloadNow();

 private:
  explicit ComServer(HMODULE module) : module_(module) {}

  HMODULE module_;
  SRWLOCK lock_ = SRWLOCK_INIT;
  std::vector<std::unique_ptr<ClassFactory>> factories_;
};

}  // namespace pravel::server
