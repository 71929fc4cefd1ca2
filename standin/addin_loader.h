#pragma once
// One add-in of Outlook's list, driven as Outlook drives it: created by its
// ProgID through COM (in process, the class's own server), connected with
// IDTExtensibility2 at start-up (and then, in Outlook 2007, asked for
// IRibbonExtensibility), told of the end of start-up and of the beginning of
// shutdown, disconnected and released at quit.
#include <memory>
#include <string>

#include "hostapi/AddInDesignerObjects_TLB.h"
#include "shared/win/com_ptr.h"
#include "standin/addin_instance.h"
#include "standin/addin_key.h"
#include "standin/application.h"

namespace pravel::standin {

class LoadedAddIn {
 public:
  enum class State {
    // Its LoadBehavior asks for no load at start-up.
    NotLoaded,
    // It could not be created or connected: see Problem.
    Failed,
    Connected,
    // Disconnected and released at quit.
    Released,
  };

  explicit LoadedAddIn(AddInEntry entry);
  LoadedAddIn(const LoadedAddIn&) = delete;
  LoadedAddIn& operator=(const LoadedAddIn&) = delete;

  // Creates the add-in object and calls OnConnection(application,
  // ext_cm_Startup, its AddInInst, custom); then the application's Ribbon
  // asks it for IRibbonExtensibility. A failure is recorded, and the object,
  // if any, released: Outlook goes on without the add-in.
  void Connect(Application& application);
  // OnStartupComplete and OnBeginShutdown; Outlook does not look at their results.
  void StartupComplete();
  void BeginShutdown();
  // OnDisconnection(ext_dm_HostShutdown), then every reference is let go,
  // the Ribbon's too.
  void DisconnectAndRelease();

  const AddInEntry& Entry() const { return entry_; }
  State GetState() const { return state_; }
  // What went wrong, with the failing call and its HRESULT.
  const std::string& Problem() const { return problem_; }
  // The full path of the DLL whose code serves the add-in object; "" when
  // the program itself serves it.
  const std::string& ServerFile() const { return serverFile_; }
  const AddInInstance& Instance() const { return instance_; }
  // Whether it answered the Ribbon's IRibbonExtensibility.
  bool OnRibbon() const { return onRibbon_; }

 private:
  void Fail(const char* call, HRESULT hr);

  AddInEntry entry_;
  AddInInstance instance_;
  State state_ = State::NotLoaded;
  std::string problem_;
  std::string serverFile_;
  ComPtr<IDTExtensibility2> addIn_;
  Application* application_ = nullptr;
  bool onRibbon_ = false;
};

// An HRESULT as "0x80040154 (Class not registered)".
std::string DescribeHresult(HRESULT hr);

}  // namespace pravel::standin
