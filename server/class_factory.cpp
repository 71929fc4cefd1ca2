/*
 * Turns a class from the type library into a COM class factory that creates objects through a
 * supplied function and maintains the class's registry entries. The constructor reads the
 * description from the type library, while the ProgID is worked out on request through the
 * ComServer, which must therefore exist by then. Derived factories override UpdateRegistry and
 * build on RegisterClassEntries and UnregisterClassEntries.
 */
#include "server/class_factory.h"

#include <cstdio>

#include "server/com_server.h"
#include "shared/text/message_with_period.h"
#include "shared/win/boundary.h"
#include "shared/win/bstr.h"
#include "shared/win/com_error.h"
#include "shared/win/com_owners.h"
#include "shared/win/com_ptr.h"
#include "shared/win/handles.h"
#include "shared/win/object_count.h"
#include "shared/win/own_type_library.h"
#include "shared/win/registry_key.h"

namespace pravel::server {
namespace {

// An error while an object is made is shown, as the platform's COM server
// shows it, with no owner window.
void ShowCreationError(const std::exception& e) {
  MessageBoxA(nullptr, MessageWithPeriod(e.what()).c_str(), "DAX Error", MB_OK | MB_ICONSTOP | MB_SETFOREGROUND);
}

const boundary::ObjectCreation kCreation{&ShowCreationError};

}  // namespace

std::string GuidString(REFGUID g) {
  // The text takes 38 characters and a terminating zero, 39 bytes in all.
  char text[40];
  std::snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned long>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2],
                g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

void CreateRegKey(const std::string& key, const std::string& valueName, const std::string& data) {
  try {
    registry::Key::Create(HKEY_CLASSES_ROOT, key, KEY_READ | KEY_WRITE).WriteString(valueName, data);
  } catch (const registry::RegistryError&) {
    // Registry errors are replaced by one general message, so callers see the same Error whichever
    // key failed.
    throw Error("Error creating system registry entry");
  }
}

void DeleteRegKey(const std::string& key) { registry::DeleteKey(HKEY_CLASSES_ROOT, key); }

ClassFactory::ClassFactory(REFCLSID clsid, CreateFunction create)
    : ComObject(OwnedElsewhere{}), clsid_(clsid), create_(std::move(create)) {
  ComPtr<ITypeInfo> info = OwnTypeInfo(clsid);
  Bstr doc;
  // The third argument receives the coclass's documentation string, not its name; it becomes the
  // default value of the CLSID and ProgID keys.
  Check(info->GetDocumentation(MEMBERID_NIL, nullptr, doc.Put(), nullptr, nullptr));
  description_ = doc.ToAnsi();
}

std::string ClassFactory::ProgId() const { return ProgIdOf(ComServer::Instance().TypeLib(), clsid_); }

IUnknown* ClassFactory::FindInterface(REFIID riid) {
  return IsEqualIID(riid, IID_IClassFactory) ? static_cast<IClassFactory*>(this) : nullptr;
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // An aggregating object must hold the new one by its own IUnknown.
  if (outer && !IsEqualIID(riid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
  // Exceptions from create_ must not cross the COM interface; kCreation names ShowCreationError as
  // the way to show them.
  return AtBoundary("CreateInstance", kCreation, [&] { return create_(outer, riid, ppv); });
}

HRESULT ClassFactory::LockServer(BOOL lock) {
  // The external lock holds the factory itself, and the object count below keeps CanUnloadNow at
  // S_FALSE. Both change only when this call succeeds, so the counts stay in step with it.
  HRESULT hr = CoLockObjectExternal(this, lock, TRUE);
  if (SUCCEEDED(hr)) {
    if (lock) {
      ObjectCreated();
      // locks_ never stays below zero: lock, unlock, unlock takes it to 1, 0 and -1, and the last
      // step is put back to 0 without a second ObjectDestroyed.
      InterlockedIncrement(&locks_);
    } else if (InterlockedDecrement(&locks_) >= 0) {
      ObjectDestroyed();
    } else {
      // An unlock without a lock: nothing to give back.
      InterlockedIncrement(&locks_);
    }
  }
  return hr;
}

void ClassFactory::UpdateRegistry(bool doRegister) {
  if (doRegister) {
    RegisterClassEntries();
  } else {
    UnregisterClassEntries();
  }
}

void ClassFactory::RegisterClassEntries() {
  ComServer& server = ComServer::Instance();
  const std::string clsid = GuidString(clsid_);
  const std::string key = "CLSID\\" + clsid;
  const std::string progId = ProgId();

  std::string path = server.ModulePath();
  std::string inproc = path;
  // Only a path with a blank is shortened. GetShortPathNameA returns 0 on failure and the needed
  // size when the buffer is too small; in both cases inproc keeps the long path.
  if (path.find(' ') != std::string::npos) {
    char shortPath[MAX_PATH];
    DWORD n = GetShortPathNameA(path.c_str(), shortPath, MAX_PATH);
    if (n && n < MAX_PATH) inproc.assign(shortPath, n);
  }

  const TypeLibAttr attr(server.TypeLib());
  // Major 1 and minor 0 give "1.0".
  const std::string version = std::to_string(attr->wMajorVerNum) + "." + std::to_string(attr->wMinorVerNum);
  const std::string libid = GuidString(attr->guid);

  // The writes are not undone as a group: if one raises, the entries before it remain.
  CreateRegKey(key, "", description_);
  CreateRegKey(key + "\\InprocServer32", "", inproc);
  CreateRegKey(key + "\\InprocServer32", "ThreadingModel", "Apartment");
  CreateRegKey(progId, "", description_);
  CreateRegKey(progId + "\\Clsid", "", clsid);
  CreateRegKey(key + "\\ProgID", "", progId);
  CreateRegKey(key + "\\Version", "", version);
  CreateRegKey(key + "\\TypeLib", "", libid);
}

void ClassFactory::UnregisterClassEntries() {
  const std::string key = "CLSID\\" + GuidString(clsid_);
  // The ProgID is computed from the type library rather than read back from the registry, so
  // removal works even when the entries are incomplete.
  const std::string progId = ProgId();
  // Sub-keys go first, because DeleteRegKey does not remove a key's children; the ProgID key and
  // the CLSID key each follow their own sub-keys.
  DeleteRegKey(key + "\\TypeLib");
  DeleteRegKey(key + "\\Version");
  DeleteRegKey(key + "\\ProgID");
  DeleteRegKey(progId + "\\Clsid");
  DeleteRegKey(progId);
  DeleteRegKey(key + "\\InprocServer32");
  DeleteRegKey(key);
}

}  // namespace pravel::server
