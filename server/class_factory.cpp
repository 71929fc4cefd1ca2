#include "class_factory.h"

#include <cstdio>
#include <new>

#include "com_server.h"
#include "text/message_with_period.h"
#include "win/bstr.h"
#include "win/com_error.h"
#include "win/com_owners.h"
#include "win/com_ptr.h"
#include "win/handles.h"
#include "win/object_count.h"
#include "win/own_type_library.h"
#include "win/registry_key.h"
#include "win/trace.h"

namespace pravel::server {
namespace {

void ShowCreationError(const std::string& message) {
  MessageBoxA(nullptr, MessageWithPeriod(message).c_str(), "DAX Error", MB_OK | MB_ICONSTOP | MB_SETFOREGROUND);
}

}  // namespace

std::string GuidString(REFGUID g) {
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
    throw Error("Error creating system registry entry");
  }
}

void DeleteRegKey(const std::string& key) { registry::DeleteKey(HKEY_CLASSES_ROOT, key); }

ClassFactory::ClassFactory(REFCLSID clsid, CreateFunction create) : clsid_(clsid), create_(std::move(create)) {
  ComPtr<ITypeInfo> info;
  Check(ComServer::Instance().TypeLib()->GetTypeInfoOfGuid(clsid, info.Put()));
  Bstr name;
  Bstr doc;
  Check(info->GetDocumentation(MEMBERID_NIL, name.Put(), doc.Put(), nullptr, nullptr));
  className_ = name.ToAnsi();
  description_ = doc.ToAnsi();
}

std::string ClassFactory::ProgId() const { return ProgIdOf(ComServer::Instance().TypeLib(), clsid_); }

HRESULT ClassFactory::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
    *ppv = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG ClassFactory::AddRef() {
  ComServer::Instance().FactoryAddRef();
  return static_cast<ULONG>(InterlockedIncrement(&refs_));
}

ULONG ClassFactory::Release() {
  ComServer::Instance().FactoryRelease();
  return static_cast<ULONG>(InterlockedDecrement(&refs_));
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // An aggregating object must hold the new one by its own IUnknown.
  if (outer && !IsEqualIID(riid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
  try {
    return create_(outer, riid, ppv);
  } catch (const std::bad_alloc&) {
    return TraceCaught("CreateInstance");
  } catch (const std::exception& e) {
    TraceCaught("CreateInstance");
    ShowCreationError(e.what());
    return E_UNEXPECTED;
  } catch (...) {
    TraceCaught("CreateInstance");
    return E_UNEXPECTED;
  }
}

HRESULT ClassFactory::LockServer(BOOL lock) {
  HRESULT hr = CoLockObjectExternal(this, lock, TRUE);
  if (SUCCEEDED(hr)) {
    if (lock) {
      ObjectCreated();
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
  if (path.find(' ') != std::string::npos) {
    char shortPath[MAX_PATH];
    DWORD n = GetShortPathNameA(path.c_str(), shortPath, MAX_PATH);
    if (n && n < MAX_PATH) inproc.assign(shortPath, n);
  }

  const TypeLibAttr attr(server.TypeLib());
  const std::string version = std::to_string(attr->wMajorVerNum) + "." + std::to_string(attr->wMinorVerNum);
  const std::string libid = GuidString(attr->guid);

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
  const std::string progId = ProgId();
  DeleteRegKey(key + "\\TypeLib");
  DeleteRegKey(key + "\\Version");
  DeleteRegKey(key + "\\ProgID");
  DeleteRegKey(progId + "\\Clsid");
  DeleteRegKey(progId);
  DeleteRegKey(key + "\\InprocServer32");
  DeleteRegKey(key);
}

}  // namespace pravel::server
