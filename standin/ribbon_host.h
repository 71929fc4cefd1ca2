#pragma once
// Outlook 2007's Ribbon, as it meets COM add-ins. Once an add-in is
// connected, Office asks it for IRibbonExtensibility. The first window of each
// kind (a message being written, "Microsoft.Outlook.Mail.Compose", or one
// being read, "Microsoft.Outlook.Mail.Read") makes Office call each such
// add-in's GetCustomUI with that kind's Ribbon id, through the vtable, and read
// the customUI document it returns; later windows of the kind show the same
// controls. On each window Office then gives every control an IRibbonControl
// (Context: that window), asks a toggle's getPressed and a control's getImage
// (or the document's loadImage), and on a press calls onAction: each callback
// found by its name with GetIDsOfNames on the add-in object's IDispatch and
// called through Invoke. The document's onLoad, and callbacks beyond these,
// are not called.
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "hostapi/Office_TLB.h"
#include "shared/win/com_ptr.h"
#include "standin/custom_ui.h"
#include "standin/host_state.h"
#include "standin/inspector.h"
#include "standin/ribbon_control.h"

namespace pravel::standin {

// What one add-in gave for one Ribbon id.
struct RibbonCustomization {
  std::string addIn;
  std::string ribbonId;
  // GetCustomUI's result, and the document it returned.
  HRESULT hr = S_OK;
  std::string xml;
  // Why the document shows nothing, such as "not XML: ..."; "" when it was read.
  std::string problem;
  CustomUI ui;
};

// One of an add-in's controls on one window.
struct RibbonWindowControl {
  std::string addIn;
  RibbonControlDefinition definition;
  // A toggle's state: what getPressed answered, then what each press made it.
  bool pressed = false;
  // Whether getImage or loadImage gave a picture (IPictureDisp).
  bool picture = false;
  RibbonControl* control = nullptr;
};

class RibbonHost {
 public:
  explicit RibbonHost(HostState& host) : host_(host) {}
  RibbonHost(const RibbonHost&) = delete;
  RibbonHost& operator=(const RibbonHost&) = delete;

  // Asks a connected add-in object for IRibbonExtensibility, as Office 2007
  // does; an Outlook before 2007 has no Ribbon and asks nothing. True when
  // the add-in answered. `name` names it in the log (its ProgID).
  bool Connect(IUnknown* addIn, const std::string& name);
  // Lets go of the add-in, as Office does after its OnDisconnection.
  void Disconnect(const std::string& name);
  // The add-ins that answered, in the order they connected.
  std::vector<std::string> AddIns() const;

  // Every GetCustomUI answer, in the order they came.
  const std::deque<RibbonCustomization>& Customizations() const { return customizations_; }
  // The answer an add-in gave for a Ribbon id; null when it was not asked.
  const RibbonCustomization* Customization(const std::string& addIn, const std::string& ribbonId) const;

  // The Ribbon id of a window's kind.
  static std::string RibbonIdOf(const Inspector& window);
  // A window opens, or closes (its IRibbonControls then fail every call).
  void WindowOpened(Inspector& window);
  void WindowClosed(Inspector& window);

  // The add-ins' controls on a window, in the order of their documents.
  std::vector<const RibbonWindowControl*> Controls(const Inspector& window) const;
  // The control of that id on the window; null when none.
  const RibbonWindowControl* Find(const Inspector& window, const std::string& id) const;
  // The user presses the control: a toggle flips and onAction(control,
  // pressed) gets its new state, a button or check box gets
  // onAction(control). False when the window has no such control, the
  // control has no onAction or its add-in is gone.
  bool Press(Inspector& window, const std::string& id);
  // Asks getPressed again for each toggle of the window, as after the add-in
  // invalidated it.
  void Refresh(Inspector& window);

  // What the Ribbon did and met, in order: "PvOutlook.Pravel:
  // GetCustomUI(Microsoft.Outlook.Mail.Compose)", "...: GetCompressPressed(PravelCompress) = true",
  // "...: OnCompressAction(PravelCompress, false)", and each failure.
  const std::vector<std::string>& Log() const { return log_; }
  // References held outside on the IRibbonControls.
  long References() const;

 private:
  struct AddIn {
    std::string name;
    ComPtr<IRibbonExtensibility> ribbon;
    ComPtr<IDispatch> callbacks;
    std::map<std::string, DISPID> ids;
    // Whether loadImage gave a picture, by image id.
    std::map<std::string, bool> images;
  };

  AddIn* FindAddIn(const std::string& name);
  const RibbonCustomization& Customize(AddIn& addIn, const std::string& ribbonId);
  // Calls a callback by name with the arguments last one first; false, and
  // the failure logged, when it cannot be found or fails.
  bool CallBack(AddIn& addIn, const std::string& callback, std::span<VARIANT> argumentsLastFirst, VARIANT* result);
  void AskPressed(AddIn& addIn, RibbonWindowControl& control);
  void AskImage(AddIn& addIn, const CustomUI& ui, RibbonWindowControl& control);

  HostState& host_;
  std::vector<std::unique_ptr<AddIn>> addIns_;
  std::deque<RibbonCustomization> customizations_;
  std::map<const Inspector*, std::vector<RibbonWindowControl>> windows_;
  std::vector<std::unique_ptr<RibbonControl>> controls_;
  std::vector<std::string> log_;
};

}  // namespace pravel::standin
