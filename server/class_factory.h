#pragma once
// A class factory of the server: one per served class, made at library
// start-up and freed at shutdown (never by Release); DllCanUnloadNow counts
// the references held on it. Its class name and
// description come from the coclass in the type library; its ProgID is the
// server name, ".", the class name. Objects are created by a function of the
// class, with the threading model "Apartment" and any number of instances.
#include <windows.h>
#include <unknwn.h>

#include <functional>
#include <string>

#include "shared/win/com_object.h"

namespace pravel::server {

// Makes a new object and queries it for `riid` (a failing query destroys it);
// with an outer object it makes an aggregated one and hands out its own
// IUnknown. Failures while the object is made are raised as exceptions.
using CreateFunction = std::function<HRESULT(IUnknown* outer, REFIID riid, void** ppv)>;

class ClassFactory : public ComObject<IClassFactory> {
 public:
  ClassFactory(REFCLSID clsid, CreateFunction create);
  ~ClassFactory() override = default;

  const CLSID& clsid() const { return clsid_; }
  const std::string& description() const { return description_; }
  std::string ProgId() const;

  // Writes (true) or removes (false) the class's registry entries; raises on
  // a failed write.
  virtual void UpdateRegistry(bool doRegister);

  // IClassFactory
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

 protected:
  // The class entries every class has: the CLSID key, InprocServer32 with
  // "Apartment", the ProgID, Version and TypeLib.
  void RegisterClassEntries();
  void UnregisterClassEntries();

 private:
  IUnknown* FindInterface(REFIID riid) override;

  CLSID clsid_;
  CreateFunction create_;
  std::string description_;
  LONG locks_ = 0;
};

// The registry form of a GUID: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
std::string GuidString(REFGUID guid);

// Writes a default or named string value below HKEY_CLASSES_ROOT, creating the
// key; raises on failure.
void CreateRegKey(const std::string& key, const std::string& valueName, const std::string& data);
// Deletes one key below HKEY_CLASSES_ROOT (not its sub-keys); failures ignored.
void DeleteRegKey(const std::string& key);

}  // namespace pravel::server
