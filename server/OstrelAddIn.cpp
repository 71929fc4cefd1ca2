// OstrelAddIn.dll: library start-up and shutdown, and the four exports of an
// in-process COM server.
#include <windows.h>
#include <ole2.h>

#include <memory>

#include "PravelFactory.h"
#include "PvOutlook_TLB.h"
#include "active_form_factory.h"
#include "add_in_module_path.h"
#include "com_server.h"
#include "page_control.h"
#include "page_resources.h"
#include "pravel.h"
#include "registration.h"

using namespace pravel::server;

namespace {


void Startup(HMODULE module) {
  ComServer::Create(module);
  ComServer& server = ComServer::Instance();
  server.AddFactory(std::make_unique<TPravelFactory>(CLSID_Pravel, &pravel::CreatePravel));
  auto page = std::make_unique<ActiveFormFactory>(CLSID_ToolsOptionsPage, &pravel::CreateToolsOptionsPage,
                                                  pravel::kToolboxBitmapId, pravel::kPageMiscStatusAtCreation);
  page->AddVerb(OLEIVERB_PRIMARY, pravel::kPageVerbName);
  server.AddFactory(std::move(page));
  auto rules = std::make_unique<ActiveFormFactory>(CLSID_RulesPage, &pravel::CreateRulesPage,
                                                   pravel::kToolboxBitmapId, pravel::kPageMiscStatusAtCreation);
  rules->AddVerb(OLEIVERB_PRIMARY, pravel::kPageVerbName);
  server.AddFactory(std::move(rules));
  pravel::OptionsPageStartup();
}

void Shutdown() {
  pravel::OptionsPageShutdown();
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

STDAPI DllCanUnloadNow() { return ComServer::Exists() ? ComServer::Instance().CanUnloadNow() : S_OK; }

STDAPI DllRegisterServer() { return RegisterServer(); }

STDAPI DllUnregisterServer() { return UnregisterServer(); }
