#pragma once
// The stand-in as Outlook: at start-up it loads and connects every add-in
// that its lists name with LoadBehavior 3; it opens windows and sends items
// through its Application; each opening of its options dialog raises
// OptionsPagesAdd with a fresh PropertyPages and shows one tab per page
// added; at quit it closes its windows, raises Quit, tells the add-ins,
// disconnects and releases them, and asks COM to unload the servers that say
// they can go (DllCanUnloadNow).
#include <memory>
#include <string>
#include <vector>

#include "standin/addin_loader.h"
#include "standin/application.h"
#include "standin/options_dialog.h"
#include "standin/options_pages.h"

namespace pravel::standin {

// One opening of the options dialog, not yet shown.
struct OptionsOpening {
  // The collection the add-ins filled in OptionsPagesAdd.
  std::unique_ptr<OptionsPages> pages;
  // A tab per page that could be created.
  std::unique_ptr<OptionsDialog> dialog;
  // The pages left out, as "title: reason".
  std::vector<std::string> problems;
};

struct QuitReport {
  struct Server {
    std::string progId;
    // The file name of the add-in's in-process server, such as "OstrelAddIn.dll".
    std::string module;
    // Whether the module is still loaded after CoFreeUnusedLibraries.
    bool stillLoaded;
  };
  std::vector<Server> servers;
  // References still held on the Application and its connection point.
  long applicationReferences = 0;
  // References still held on the windows, their command bars and buttons,
  // and the Ribbon's controls.
  long windowReferences = 0;
  // Lasting buttons that Outlook or Word saved with their customizations.
  std::vector<SavedButton> savedButtons;
};

class Outlook {
 public:
  Outlook() = default;
  // Quits when still running.
  ~Outlook();
  Outlook(const Outlook&) = delete;
  Outlook& operator=(const Outlook&) = delete;

  // Reads the add-in lists; connects each add-in with LoadBehavior 3 in list
  // order; raises Startup; calls OnStartupComplete on each connected one.
  void Start();
  // Every entry of the lists, loaded or not, in list order.
  const std::vector<std::unique_ptr<LoadedAddIn>>& AddIns() const { return addIns_; }

  Application& App() { return application_; }
  // The Outlook it answers as (2007 unless told); before Start.
  void ActAs(OutlookVersion version) { application_.ActAs(version); }

  // Raises OptionsPagesAdd with a new PropertyPages and makes the dialog
  // with a tab per page added: a ProgID (created through COM) or a control.
  OptionsOpening OpenOptions();

  // Closes every open window; raises Quit; OnBeginShutdown on each connected
  // add-in, then OnDisconnection and release of each; then
  // CoFreeUnusedLibraries. Once only.
  QuitReport Quit();
  bool Running() const { return running_; }

 private:
  Application application_;
  std::vector<std::unique_ptr<LoadedAddIn>> addIns_;
  bool running_ = false;
  QuitReport quitReport_;
};

}  // namespace pravel::standin
