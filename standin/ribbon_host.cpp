/*
 * Plays the Ribbon toward the add-ins connected to it. When a window opens, each add-in is asked
 * for its customUI document, once per ribbon id, the window's controls are built from it, and then
 * callbacks give their pressed states and pictures. Press and Refresh later go through the same
 * CallBack, which finds a method by name and remembers its id. Control objects stay in controls_
 * after their window closes, because an add-in may still hold them; they are retired, not freed.
 * Controls name their add-in instead of pointing to it, as it may have been disconnected.
 */
#include "standin/ribbon_host.h"

#include <olectl.h>

#include <algorithm>
#include <exception>

#include "hostapi/Outlook_TLB.h"
#include "shared/win/bstr.h"
#include "shared/win/com_owners.h"
#include "shared/win/utf8.h"
#include "shared/win/variant.h"
#include "standin/addin_loader.h"

namespace pravel::standin {
namespace {

// Takes no reference: the variant borrows the object for one call and must not be cleared, which
// would release a reference it never had.
VARIANT ByValue(IDispatch* object) {
  VARIANT v;
  v.vt = VT_DISPATCH;
  v.pdispVal = object;
  return v;
}

VARIANT ByValue(bool value) {
  VARIANT v;
  v.vt = VT_BOOL;
  v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

bool IsPicture(const VARIANT& v) {
  // punkVal and pdispVal share the same storage and IDispatch derives from IUnknown, so one read
  // serves both types.
  if ((v.vt != VT_DISPATCH && v.vt != VT_UNKNOWN) || !v.punkVal) return false;
  return static_cast<bool>(ComPtr<IPictureDisp>::Query(v.punkVal, IID_IPictureDisp));
}

}  // namespace

bool RibbonHost::Connect(IUnknown* addIn, const std::string& name) {
  if (host_.version != OutlookVersion::k2007 || !addIn) return false;
  auto entry = std::make_unique<AddIn>();
  entry->name = name;
  entry->ribbon = ComPtr<IRibbonExtensibility>::Query(addIn, IID_IRibbonExtensibility);
  if (!entry->ribbon) return false;
  // May stay empty: the add-in is still connected, and CallBack then reports each callback as
  // missing.
  entry->callbacks = ComPtr<IDispatch>::Query(addIn, IID_IDispatch);
  addIns_.push_back(std::move(entry));
  return true;
}

void RibbonHost::Disconnect(const std::string& name) {
  // The customizations and the windows' controls stay, so later code has to expect a control whose
  // add-in is not found.
  addIns_.erase(std::remove_if(addIns_.begin(), addIns_.end(), [&](const auto& a) { return a->name == name; }),
                addIns_.end());
}

std::vector<std::string> RibbonHost::AddIns() const {
  std::vector<std::string> names;
  for (const auto& a : addIns_) names.push_back(a->name);
  return names;
}

RibbonHost::AddIn* RibbonHost::FindAddIn(const std::string& name) {
  for (const auto& a : addIns_) {
    if (a->name == name) return a.get();
  }
  return nullptr;
}

const RibbonCustomization* RibbonHost::Customization(const std::string& addIn, const std::string& ribbonId) const {
  for (const RibbonCustomization& c : customizations_) {
    if (c.addIn == addIn && c.ribbonId == ribbonId) return &c;
  }
  return nullptr;
}

std::string RibbonHost::RibbonIdOf(const Inspector& window) {
  return WideToUtf8(window.Composing() ? kRibbonMailCompose : kRibbonMailRead);
}

const RibbonCustomization& RibbonHost::Customize(AddIn& addIn, const std::string& ribbonId) {
  // A stored answer is final, failures included: GetCustomUI is not asked again for this pair,
  // even after a reconnect under the same name.
  if (const RibbonCustomization* asked = Customization(addIn.name, ribbonId)) return *asked;
  RibbonCustomization& c = customizations_.emplace_back();
  c.addIn = addIn.name;
  c.ribbonId = ribbonId;
  log_.push_back(addIn.name + ": GetCustomUI(" + ribbonId + ")");
  Bstr id(std::wstring_view(Utf8ToWide(ribbonId)));
  Bstr xml;
  c.hr = addIn.ribbon->GetCustomUI(id.Get(), xml.Put());
  c.xml = WideToUtf8(xml.View());
  if (FAILED(c.hr)) {
    c.problem = "GetCustomUI failed: " + DescribeHresult(c.hr);
  } else if (!c.xml.empty()) {
    try {
      // ReadCustomUI reports a bad document by throwing; caught here, it leaves a problem text
      // instead of ending the window's opening.
      c.ui = ReadCustomUI(c.xml);
    } catch (const std::exception& e) {
      c.problem = std::string("not a customUI document: ") + e.what();
    }
  }
  if (!c.problem.empty()) log_.push_back(addIn.name + ": " + c.problem);
  return c;
}

bool RibbonHost::CallBack(AddIn& addIn, const std::string& callback, std::span<VARIANT> argumentsLastFirst,
                          VARIANT* result) {
  // Only ids that were found are remembered, so a missing callback is looked up, and logged, each
  // time.
  auto known = addIn.ids.find(callback);
  if (known == addIn.ids.end()) {
    DISPID id = DISPID_UNKNOWN;
    const std::wstring wide = Utf8ToWide(callback);
    LPOLESTR names[] = {const_cast<LPOLESTR>(wide.c_str())};
    // No IDispatch ends in the failure branch too, so an id can be in the map only if callbacks is
    // set, which the Invoke below relies on.
    const HRESULT hr = addIn.callbacks ? addIn.callbacks->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id)
                                       : E_NOINTERFACE;
    if (FAILED(hr)) {
      log_.push_back(addIn.name + ": no callback " + callback + ": " + DescribeHresult(hr));
      return false;
    }
    known = addIn.ids.emplace(callback, id).first;
  }
  DISPPARAMS params{argumentsLastFirst.empty() ? nullptr : argumentsLastFirst.data(), nullptr,
                    static_cast<UINT>(argumentsLastFirst.size()), 0};
  ExcepInfo exception;
  UINT argumentError = 0;
  const HRESULT hr = addIn.callbacks->Invoke(known->second, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                                             result, exception.Put(), &argumentError);
  if (FAILED(hr)) {
    log_.push_back(addIn.name + ": " + callback + " failed: " + DescribeHresult(hr));
    return false;
  }
  return true;
}

void RibbonHost::AskPressed(AddIn& addIn, RibbonWindowControl& control) {
  const std::string callback = control.definition.Attribute("getPressed");
  // A plain button has no pressed state to ask for.
  if (callback.empty() || control.definition.kind == "button") return;
  VARIANT argument = ByValue(control.control->Control());
  Variant answer;
  if (!CallBack(addIn, callback, {&argument, 1}, answer.Put())) return;
  Variant pressed;
  // Converted rather than tested for VT_BOOL, so a numeric 1 counts as true. On failure the
  // control keeps the state it had.
  if (FAILED(VariantChangeType(pressed.Put(), answer.Ptr(), 0, VT_BOOL))) {
    log_.push_back(addIn.name + ": " + callback + "(" + control.definition.id + ") gave no boolean");
    return;
  }
  control.pressed = pressed.Get().boolVal != VARIANT_FALSE;
  log_.push_back(addIn.name + ": " + callback + "(" + control.definition.id + ") = " +
                 (control.pressed ? "true" : "false"));
}

void RibbonHost::AskImage(AddIn& addIn, const CustomUI& ui, RibbonWindowControl& control) {
  const std::string getImage = control.definition.Attribute("getImage");
  const std::string image = control.definition.Attribute("image");
  // getImage wins over image; with neither usable, no picture is expected and nothing is logged.
  if (!getImage.empty()) {
    VARIANT argument = ByValue(control.control->Control());
    Variant picture;
    control.picture = CallBack(addIn, getImage, {&argument, 1}, picture.Put()) && IsPicture(picture.Get());
  } else if (!image.empty() && !ui.loadImage.empty()) {
    // The document's loadImage is asked once per image.
    auto loaded = addIn.images.find(image);
    if (loaded == addIn.images.end()) {
      Variant id(Bstr(std::wstring_view(Utf8ToWide(image))));
      Variant picture;
      const bool ok = CallBack(addIn, ui.loadImage, {id.Ptr(), 1}, picture.Put()) && IsPicture(picture.Get());
      // A failed load is kept as well, so it is not tried again for the next control with this
      // image.
      loaded = addIn.images.emplace(image, ok).first;
    }
    control.picture = loaded->second;
  } else {
    return;
  }
  if (!control.picture) log_.push_back(addIn.name + ": no picture for " + control.definition.id);
}

void RibbonHost::WindowOpened(Inspector& window) {
  const std::string ribbonId = RibbonIdOf(window);
  std::vector<RibbonWindowControl>& controls = windows_[&window];
  for (const auto& addIn : addIns_) {
    const RibbonCustomization& c = Customize(*addIn, ribbonId);
    for (const RibbonControlDefinition& definition : c.ui.controls) {
      // controls_ owns the object; the window's list below holds a plain pointer, which stays good
      // as controls_ grows because each object is allocated on its own.
      controls_.push_back(
          std::make_unique<RibbonControl>(host_, definition.id, definition.Attribute("tag"), window));
      controls.push_back({addIn->name, definition, false, false, controls_.back().get()});
    }
  }
  // Callbacks wait until all of the window's controls exist, so a lookup made during one finds the
  // complete list.
  for (RibbonWindowControl& control : controls) {
    AddIn* addIn = FindAddIn(control.addIn);
    AskPressed(*addIn, control);
    AskImage(*addIn, Customization(control.addIn, ribbonId)->ui, control);
  }
}

void RibbonHost::WindowClosed(Inspector& window) {
  // The entries stay in the list, so Controls still answers for a closed window; Press refuses it
  // by IsOpen.
  for (RibbonWindowControl& control : windows_[&window]) control.control->WindowClosed();
}

std::vector<const RibbonWindowControl*> RibbonHost::Controls(const Inspector& window) const {
  std::vector<const RibbonWindowControl*> list;
  auto it = windows_.find(&window);
  if (it == windows_.end()) return list;
  for (const RibbonWindowControl& control : it->second) list.push_back(&control);
  return list;
}

const RibbonWindowControl* RibbonHost::Find(const Inspector& window, const std::string& id) const {
  for (const RibbonWindowControl* control : Controls(window)) {
    if (control->definition.id == id) return control;
  }
  return nullptr;
}

bool RibbonHost::Press(Inspector& window, const std::string& id) {
  auto it = windows_.find(&window);
  if (it == windows_.end() || !window.IsOpen()) return false;
  for (RibbonWindowControl& control : it->second) {
    if (control.definition.id != id) continue;
    AddIn* addIn = FindAddIn(control.addIn);
    const std::string callback = control.definition.Attribute("onAction");
    // Checked before the flip, so a press that reaches nobody leaves the state alone.
    if (!addIn || callback.empty()) return false;
    const bool toggle = control.definition.kind != "button";
    // The flip precedes the arguments and the log, which both carry the new state: a toggle that
    // was up sends true. It is not undone if the callback fails.
    if (toggle) control.pressed = !control.pressed;
    VARIANT arguments[2] = {ByValue(control.pressed), ByValue(control.control->Control())};
    const char* state = !toggle ? "" : control.pressed ? ", true" : ", false";
    log_.push_back(addIn->name + ": " + callback + "(" + id + state + ")");
    // Arguments last one first: a toggle's state, then the control.
    return CallBack(*addIn, callback, toggle ? std::span<VARIANT>(arguments, 2) : std::span<VARIANT>(arguments + 1, 1),
                    nullptr);
  }
  return false;
}

long RibbonHost::References() const {
  long references = 0;
  // Controls of closed windows count too.
  for (const auto& c : controls_) references += c->References();
  return references;
}

void RibbonHost::Refresh(Inspector& window) {
  // Pictures are not asked again, only pressed states.
  for (RibbonWindowControl& control : windows_[&window]) {
    if (AddIn* addIn = FindAddIn(control.addIn)) AskPressed(*addIn, control);
  }
}

}  // namespace pravel::standin
