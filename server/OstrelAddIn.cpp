// OstrelAddIn.dll: library start-up and shutdown, and the four exports of an
// in-process COM server.
#include <windows.h>
#include <ole2.h>

#include <memory>

#include "PvOutlook_TLB.h"
#include "addin/pravel.h"
#include "options/add_in_module_path.h"
#include "options/page_control.h"
#include "options/page_resources.h"
#include "options/page_table.h"
#include "server/PravelFactory.h"
#include "server/active_form_factory.h"
#include "server/com_server.h"
#include "server/registration.h"
#include "shared/win/boundary.h"
#include "shared/win/own_type_library.h"

using namespace pravel::server;

namespace {

HMODULE g_module = nullptr;
INIT_ONCE g_startOnce = INIT_ONCE_STATIC_INIT;
HRESULT g_started = E_UNEXPECTED;

// The server and its factories: the add-in's, then one for each options page
// in the order of their tabs (newest first when found).
void Startup(HMODULE module) {
  ComServer::Create(module);
  ComServer& server = ComServer::Instance();
  server.AddFactory(std::make_unique<TPravelFactory>(CLSID_Pravel, &pravel::CreatePravel));
  for (const pravel::PageClass& page : pravel::OptionsPages()) {
    auto factory = std::make_unique<ActiveFormFactory>(
        *page.clsid,
        [&page](IUnknown* outer, REFIID iid, void** object) {
          return pravel::CreatePageControl(page, outer, iid, object);
        },
        pravel::kToolboxBitmapId, pravel::kPageMiscStatusAtCreation);
    factory->AddVerb(OLEIVERB_PRIMARY, pravel::kPageVerbName);
    server.AddFactory(std::move(factory));
  }
  pravel::OptionsPageStartup();
}

void Shutdown() {
  pravel::OptionsPageShutdown();
  ComServer::Destroy();
  pravel::ReleaseOwnTypeLibrary();
}

BOOL CALLBACK StartOnce(PINIT_ONCE, PVOID, PVOID*) {
  g_started = pravel::AtBoundary("OstrelAddIn start-up", pravel::boundary::ComMethod{}, [] { Startup(g_module); });
  if (FAILED(g_started)) Shutdown();
  return TRUE;
}

// The server is made on its first use, once, by whichever thread comes first:
// never in DllMain, where the loader holds its lock and loading the type
// library, which the factories need, may load other libraries. A start-up
// that failed fails every later call the same way.
HRESULT Started() {
  InitOnceExecuteOnce(&g_startOnce, &StartOnce, nullptr, nullptr);
  return g_started;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      DisableThreadLibraryCalls(instance);
      g_module = instance;
      break;
    case DLL_PROCESS_DETACH:
      // At process exit the system may already have torn COM down: leave it.
      if (!reserved && ComServer::Exists()) Shutdown();
      break;
  }
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (const HRESULT hr = Started(); FAILED(hr)) return hr;
  ClassFactory* factory = ComServer::Instance().FindFactory(rclsid);
  if (!factory) return CLASS_E_CLASSNOTAVAILABLE;
  return factory->QueryInterface(riid, ppv);
}

STDAPI DllCanUnloadNow() { return ComServer::Exists() ? ComServer::Instance().CanUnloadNow() : S_OK; }

// Registration fails with E_FAIL, whatever failed: a start-up that failed too.
STDAPI DllRegisterServer() {
  if (const HRESULT hr = Started(); FAILED(hr)) return pravel::boundary::Registration::For(hr);
  return RegisterServer();
}

STDAPI DllUnregisterServer() {
  if (const HRESULT hr = Started(); FAILED(hr)) return pravel::boundary::Registration::For(hr);
  return UnregisterServer();
}
