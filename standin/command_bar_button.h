#pragma once
// A button that an add-in put on a command bar with Controls.Add: Caption,
// Style, State and Tag to read and set, Delete, and the Click event of
// _CommandBarButtonEvents. Office raises Click on every button that shares
// the clicked one's tag, whichever window it is on, with the clicked button
// as Ctrl: that is why an add-in gives each window's button a tag of its own.
#include <string>

#include "standin/host_object.h"

namespace pravel::standin {

class CommandBar;

class CommandBarButton final : public HostObject {
 public:
  CommandBarButton(HostState& host, CommandBar& bar, bool temporary);

  const std::string& Caption() const { return caption_; }
  long Style() const { return style_; }
  long State() const { return state_; }
  const std::string& Tag() const { return tag_; }
  // Whether Controls.Add made it temporary: gone when its host ends, where
  // a lasting one is saved with the host's customizations.
  bool Temporary() const { return temporary_; }
  // Deleted by an add-in, or gone with its bar's window.
  bool Deleted() const { return Retired(); }
  ConnectionPoint& Events() { return events_; }

  // A button as Outlook brings back one of its saved customizations.
  void Restore(std::string caption, std::string tag);
  // Raises Click on the sinks advised here: Ctrl the button clicked,
  // CancelDefault false by reference.
  HRESULT RaiseClick(CommandBarButton& clicked);
  // Its bar took it off.
  void Remove() { Retire(); }

 private:
  HRESULT Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) override;
  HRESULT Put(DISPID id, const VARIANT& value);

  CommandBar& bar_;
  ConnectionPoint& events_;
  bool temporary_;
  std::string caption_;
  std::string tag_;
  long style_;
  long state_;
};

}  // namespace pravel::standin
