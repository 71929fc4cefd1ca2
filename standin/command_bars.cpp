/*
 * Implements the tree of command bar objects: the collection owns the bars, and each bar owns its
 * Controls object and all buttons made on it. A bar keeps two lists: made_ owns every button for
 * the bar's lifetime, and onBar_ holds the ones now showing, in display order. Positions and
 * counts given to callers come from onBar_, while the reference totals come from made_, so a
 * deleted button that is still held outside is counted. Objects are handed out with an added
 * reference for the caller.
 */
#include "standin/command_bars.h"

#include <algorithm>

#include "hostapi/Office_TLB.h"

namespace pravel::standin {
namespace {

enum : DISPID { kCount = 1, kItem, kAdd };
enum : DISPID { kName = 1, kControls };

// Controls.Add's Id for a control of the add-in's own, not a copy of a built-in one.
constexpr long kCustomControl = 1;

}  // namespace

CommandBarControls::CommandBarControls(HostState& host, CommandBar& bar)
    : HostObject(host, "Controls", {{L"Count", kCount}, {L"Item", kItem}, {L"Add", kAdd}}), bar_(bar) {}

HRESULT CommandBarControls::Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) {
  const auto& buttons = bar_.Buttons();
  switch (id) {
    case kCount:
      if (!IsPropertyGet(flags)) return DISP_E_MEMBERNOTFOUND;
      ReturnLong(result, static_cast<long>(buttons.size()));
      return S_OK;
    case kItem: {
      if (!IsPropertyGet(flags)) return DISP_E_MEMBERNOTFOUND;
      long index = 0;
      if (HRESULT hr = ItemIndex(params, index); FAILED(hr)) return hr;
      if (index < 1 || index > static_cast<long>(buttons.size())) return DISP_E_BADINDEX;
      CommandBarButton* button = buttons[index - 1];
      // The bar owns the button through a unique_ptr; this reference is the caller's own and shows
      // up in AllReferences until it is released.
      button->AddRef();
      ReturnObject(result, button->Dispatch());
      return S_OK;
    }
    case kAdd:
      if (!IsMethodCall(flags)) return DISP_E_MEMBERNOTFOUND;
      return Add(params, result);
  }
  return DISP_E_MEMBERNOTFOUND;
}

// All five arguments are optional. They are all read and checked before AddButton runs, so a
// refused call makes no button.
HRESULT CommandBarControls::Add(const DISPPARAMS& params, VARIANT* result) {
  if (params.cArgs > 5) return DISP_E_BADPARAMCOUNT;
  long type = msoControlButton;
  long controlId = kCustomControl;
  // One past the last button, which appends: with three buttons on the bar the default is 4.
  long before = static_cast<long>(bar_.Buttons().size()) + 1;
  bool temporary = false;
  if (const VARIANT* a = Argument(params, 0)) {
    if (HRESULT hr = ArgumentAsLong(*a, type); FAILED(hr)) return hr;
  }
  if (const VARIANT* a = Argument(params, 1)) {
    if (HRESULT hr = ArgumentAsLong(*a, controlId); FAILED(hr)) return hr;
  }
  // Argument 2, Parameter, is what a built-in control would be given.
  if (const VARIANT* a = Argument(params, 3)) {
    if (HRESULT hr = ArgumentAsLong(*a, before); FAILED(hr)) return hr;
    if (before < 1) return E_INVALIDARG;
  }
  if (const VARIANT* a = Argument(params, 4)) {
    if (HRESULT hr = ArgumentAsBool(*a, temporary); FAILED(hr)) return hr;
  }
  // The stand-in makes only controls of the add-in's own, and only buttons.
  if (type != msoControlButton || controlId != kCustomControl) return E_INVALIDARG;
  CommandBarButton& button = bar_.AddButton(before, temporary);
  button.AddRef();
  ReturnObject(result, button.Dispatch());
  return S_OK;
}

// controls_ receives this bar while it is still being built, which works because its constructor
// only stores the reference.
CommandBar::CommandBar(HostState& host, std::string name)
    : HostObject(host, "CommandBar", {{L"Name", kName}, {L"Controls", kControls}}),
      name_(std::move(name)),
      controls_(host, *this) {}

std::vector<CommandBarButton*> CommandBar::Made() const {
  std::vector<CommandBarButton*> all;
  for (const auto& b : made_) all.push_back(b.get());
  return all;
}

// `before` must be at least 1, which Controls.Add ensures. With three buttons on the bar, 2
// inserts at offset 1, and 9 gives offset 8, cut to 3, the end.
CommandBarButton& CommandBar::AddButton(long before, bool temporary) {
  made_.push_back(std::make_unique<CommandBarButton>(host_, *this, temporary));
  const size_t at = std::min(static_cast<size_t>(before - 1), onBar_.size());
  onBar_.insert(onBar_.begin() + static_cast<std::ptrdiff_t>(at), made_.back().get());
  return *made_.back();
}

// Only the display list loses the button. The object stays in made_, so pointers held outside
// remain valid and reach a retired button instead of freed memory.
void CommandBar::Remove(CommandBarButton& button) {
  onBar_.erase(std::remove(onBar_.begin(), onBar_.end(), &button), onBar_.end());
  button.Remove();
}

void CommandBar::RemoveAll() {
  // Retires the buttons while the list still names them; it is cleared only afterwards.
  for (CommandBarButton* button : onBar_) button->Remove();
  onBar_.clear();
}

// Sums over made_, not onBar_, so a reference to a deleted button still counts.
long CommandBar::AllReferences() const {
  long references = References() + controls_.References();
  for (const auto& b : made_) references += b->References();
  return references;
}

HRESULT CommandBar::Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) {
  if (!IsPropertyGet(flags)) return DISP_E_MEMBERNOTFOUND;
  if (params.cArgs != 0) return DISP_E_BADPARAMCOUNT;
  if (id == kName) {
    ReturnString(result, name_);
    return S_OK;
  }
  // Controls is the only other member in the table, so any id but kName ends here.
  controls_.AddRef();
  ReturnObject(result, controls_.Dispatch());
  return S_OK;
}

// Item carries DISPID_VALUE, which makes it the default member. The order of the names below sets
// the positions: 1 is Menu Bar, 2 Standard and 3 Formatting.
CommandBars::CommandBars(HostState& host)
    : HostObject(host, "CommandBars", {{L"Count", kCount}, {L"Item", DISPID_VALUE}}) {
  for (const char* name : {"Menu Bar", "Standard", "Formatting"})
    bars_.push_back(std::make_unique<CommandBar>(host, name));
}

CommandBar* CommandBars::Find(const std::string& name) const {
  for (const auto& bar : bars_) {
    if (lstrcmpiA(bar->Name().c_str(), name.c_str()) == 0) return bar.get();
  }
  return nullptr;
}

long CommandBars::AllReferences() const {
  long references = References();
  for (const auto& bar : bars_) references += bar->AllReferences();
  return references;
}

HRESULT CommandBars::Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) {
  if (!IsPropertyGet(flags)) return DISP_E_MEMBERNOTFOUND;
  if (id == kCount) {
    ReturnLong(result, static_cast<long>(bars_.size()));
    return S_OK;
  }
  const VARIANT* arg = Argument(params, 0);
  if (!arg || params.cArgs != 1) return DISP_E_BADPARAMCOUNT;
  CommandBar* bar = nullptr;
  // The argument's type picks the lookup: a string is always a name, so "2" looks for a bar called
  // 2, while the number 2 gives Standard.
  if (arg->vt == VT_BSTR || arg->vt == (VT_BSTR | VT_BYREF)) {
    std::string name;
    if (HRESULT hr = ArgumentAsString(*arg, name); FAILED(hr)) return hr;
    bar = Find(name);
  } else {
    long index = 0;
    if (HRESULT hr = ArgumentAsLong(*arg, index); FAILED(hr)) return hr;
    // A number out of range leaves `bar` null and ends in the same E_INVALIDARG as an unknown
    // name, unlike Controls.Item, which answers DISP_E_BADINDEX.
    if (index >= 1 && index <= static_cast<long>(bars_.size())) bar = bars_[index - 1].get();
  }
  // Office's answer for a bar it does not have: "Invalid procedure call or argument".
  if (!bar) return E_INVALIDARG;
  bar->AddRef();
  ReturnObject(result, bar->Dispatch());
  return S_OK;
}

}  // namespace pravel::standin
