/*
 * Drives one session from start to quit around a single Application and the list of add-ins. Start
 * fills the list, OpenOptions can then gather pages from the add-ins' handlers, and Quit takes
 * everything down and measures what is left. The running flag makes a repeated Start or Quit
 * harmless, and the destructor relies on that.
 */
#include "standin/outlook.h"

#include <exception>

#include "shared/path.h"
#include "shared/win/ansi.h"

namespace pravel::standin {

Outlook::~Outlook() { Quit(); }

void Outlook::Start() {
  if (running_) return;
  running_ = true;
  for (AddInEntry& entry : ReadAddInEntries()) {
    auto addIn = std::make_unique<LoadedAddIn>(std::move(entry));
    if (addIn->Entry().loadBehavior == kLoadAtStartup) addIn->Connect(application_);
    addIns_.push_back(std::move(addIn));
  }
  // Raised only after the whole list has been walked, so an add-in connected early does not see
  // Startup before later ones are connected.
  application_.Startup();
  for (auto& addIn : addIns_) addIn->StartupComplete();
}

OptionsOpening Outlook::OpenOptions() {
  OptionsOpening opening;
  opening.pages = std::make_unique<OptionsPages>(application_.Dispatch());
  opening.dialog = std::make_unique<OptionsDialog>();
  application_.OptionsPagesAdd(opening.pages.get());
  for (const OptionsPages::Page& page : opening.pages->Pages()) {
    const std::string title = WideToAnsi(page.title);
    const VARIANT& v = page.page.Get();
    try {
      if (v.vt == VT_BSTR) {
        opening.dialog->AddPage(title, WideToAnsi({v.bstrVal, SysStringLen(v.bstrVal)}));
      } else if ((v.vt == VT_UNKNOWN || v.vt == VT_DISPATCH) && v.punkVal) {
        opening.dialog->AddPage(title, ComPtr<IUnknown>::Borrow(v.punkVal));
      } else {
        opening.problems.push_back(title + ": the page is neither a ProgID nor a control");
      }
    } catch (const std::exception& e) {
      // A page that cannot be created costs only its own tab; the loop goes on with the next.
      opening.problems.push_back(title + ": " + e.what());
    }
  }
  return opening;
}

QuitReport Outlook::Quit() {
  if (!running_) return quitReport_;
  running_ = false;
  application_.CloseAllWindows();
  application_.Quit();
  for (auto& addIn : addIns_) addIn->BeginShutdown();
  std::vector<QuitReport::Server> servers;
  for (auto& addIn : addIns_) {
    // Tested before the release below, so the report names only servers that were connected until
    // now.
    if (addIn->GetState() != LoadedAddIn::State::Connected) continue;
    addIn->DisconnectAndRelease();
    if (!addIn->ServerFile().empty())
      servers.push_back({addIn->Entry().progId, ExtractFileName(addIn->ServerFile()), false});
  }
  application_.EndWord();
  // Has to follow the releases: a server with live objects would refuse to unload.
  CoFreeUnusedLibraries();
  for (QuitReport::Server& server : servers) server.stillLoaded = GetModuleHandleA(server.module.c_str()) != nullptr;
  quitReport_ = {std::move(servers), application_.References(), application_.WindowReferences(),
                 application_.Windows().Saved()};
  return quitReport_;
}

}  // namespace pravel::standin
