#pragma once
// The stand-in's Outlook Application: the IDispatch that an add-in gets in
// OnConnection, with Inspectors and Version by name and a real connection
// point for ApplicationEvents, and the raising of those events as Outlook
// raises them (arguments last-first, Cancel as a VARIANT_BOOL by reference).
// Sending an item raises ItemSend and keeps the item unsent when Cancel comes
// back true. For tests and the program it also does what the user does with
// windows: opens one for an item (NewInspector, then Activate; in Outlook
// 2007 the Ribbon's calls in between), clicks a command-bar button, closes a
// window (Close, then the window lets go) and sends from one.
#include <ocidl.h>

#include <span>
#include <string>
#include <vector>

#include "hostapi/Outlook_TLB.h"
#include "shared/win/com_ptr.h"
#include "standin/command_bar_button.h"
#include "standin/connection_point.h"
#include "standin/host_object.h"
#include "standin/host_state.h"
#include "standin/inspectors.h"
#include "standin/mail_item.h"
#include "standin/ribbon_host.h"

namespace pravel::standin {

class Application final : public HostObject {
 public:
  Application();

  ConnectionPoint& Events() { return events_; }

  // The Outlook it answers as: Version, the Ribbon (2007 only), Word's
  // shared command bars (2000 and 2002) and the editor its windows have. 2007
  // unless told; set it before add-ins connect and windows open.
  void ActAs(OutlookVersion version) { state_.version = version; }
  OutlookVersion Version() const { return state_.version; }
  // The failures planned for the members of the Application and its window
  // objects, and the log of their calls, as "Object.Member".
  void PlanFault(Fault fault) { state_.faults.Plan(std::move(fault)); }
  const std::vector<std::string>& Calls() const { return state_.calls; }
  void ClearCalls() { state_.calls.clear(); }

  // Raises an event with arguments as given, last one first. S_OK when every
  // sink answered S_OK.
  HRESULT Raise(DISPID id, std::span<VARIANT> argumentsLastFirst);
  // The events in their own forms.
  HRESULT ItemSend(IDispatch* item, VARIANT_BOOL& cancel);
  HRESULT NewMail();
  HRESULT Reminder(IDispatch* item);
  HRESULT OptionsPagesAdd(PropertyPages* pages);
  HRESULT Startup();
  HRESULT Quit();

  // Sends an item as Outlook does: ItemSend with Cancel false, then the item
  // goes to the outbox unless Cancel came back true. True when it was sent.
  bool Send(IDispatch* item);
  const std::vector<ComPtr<IDispatch>>& Outbox() const { return outbox_; }

  // The Inspectors collection, with every window and command bar.
  Inspectors& Windows() { return inspectors_; }
  RibbonHost& Ribbon() { return ribbon_; }
  // Opens a window for the item, to write it (Sent false) or to read it:
  // NewInspector, the Ribbon's calls (Outlook 2007), then Activate.
  Inspector& OpenInspector(ComPtr<MailItem> item, InspectorOptions options = {});
  // Closes a window: the item saved or its property changes discarded, as
  // the user answers Outlook's question, then Close, then the window lets go
  // of its item and its own bars. Does nothing to a closed window.
  enum class Closing { Discard, Save };
  void CloseInspector(Inspector& window, Closing closing = Closing::Discard);
  // The user's Send in the window: ItemSend with its item; when it is sent,
  // the window closes. True when it was sent.
  bool SendFrom(Inspector& window);
  // The user clicks a button: Click on every button with its tag, on any
  // window, that is still there, in the order they were made. S_OK when every
  // sink answered S_OK; E_FAIL for a deleted button.
  HRESULT Click(CommandBarButton& button);
  // Closes every open window, as Outlook does when it quits.
  void CloseAllWindows();
  // Word, the e-mail editor, quits after the add-ins are gone: the buttons
  // left on its bars go, lasting ones into its template.
  void EndWord() { inspectors_.EndWord(); }
  // References held outside on the Inspectors, the windows, their command
  // bars and buttons, and the Ribbon's controls.
  long WindowReferences() const;

 private:
  HRESULT Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) override;

  // Before the window objects, which keep a reference to it (the base only
  // stores one).
  HostState state_;
  ConnectionPoint& events_;
  Inspectors inspectors_;
  RibbonHost ribbon_;
  std::vector<ComPtr<IDispatch>> outbox_;
};

}  // namespace pravel::standin
