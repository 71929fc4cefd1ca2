// OstrelAddIn.dll: library start-up and shutdown, and the four exports of an
// in-process COM server.
#include <windows.h>
#include <ole2.h>

#include <memory>

#include "PravelFactory.h"
#include "PvOutlook_TLB.h"
#include "active_form_factory.h"
#include "com_server.h"
#include "registration.h"
#include "Pravel.h"
#include "page_control.h"
#include "add_in_module_path.h"

using namespace pravel::server;

namespace {

// The options page's own misc status: a simple frame that acts like a label.
constexpr DWORD kPageMiscStatus = OLEMISC_SIMPLEFRAME | OLEMISC_ACTSLIKELABEL;
constexpr int kPageToolboxBitmap = 2;

void Startup(HMODULE module) {
  ComServer::Create(module);
  ComServer& server = ComServer::Instance();
  server.AddFactory(std::make_unique<TPravelFactory>(CLSID_Pravel, &pravel::CreatePravel));
  auto page = std::make_unique<ActiveFormFactory>(CLSID_ToolsOptionsPage, &pravel::CreateToolsOptionsPage,
                                                  kPageToolboxBitmap, kPageMiscStatus);
  page->AddVerb(OLEIVERB_PRIMARY, "Properties");
  server.AddFactory(std::move(page));
  pravel::InitAddInModulePath();
}

void Shutdown() {
  pravel::ClearAddInModulePath();
  ComServer::Destroy();
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      DisableThreadLibraryCalls(instance);
      try {
        Startup(instance);
      } catch (...) {
        return FALSE;
      }
      break;
    case DLL_PROCESS_DETACH:
      // At process exit the system may already have torn COM down: leave it.
      if (!reserved) Shutdown();
      break;
  }
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  ClassFactory* factory = ComServer::Instance().FindFactory(rclsid);
  if (!factory) return CLASS_E_CLASSNOTAVAILABLE;
  return factory->QueryInterface(riid, ppv);
}

STDAPI DllCanUnloadNow() { return ComServer::Instance().CanUnloadNow(); }

STDAPI DllRegisterServer() { return RegisterServer(); }

STDAPI DllUnregisterServer() { return UnregisterServer(); }
