/*
 * Implements one command bar button: reading and setting its properties, deleting it, and raising
 * its click event. Calls arrive in Call, which handles Delete first, passes property puts to Put
 * and answers gets itself. Deletion goes through the owning bar, which calls back to retire the
 * button, so the bar's list and the button's state change together.
 */
#include "standin/command_bar_button.h"

#include "hostapi/Office_TLB.h"
#include "standin/command_bars.h"

namespace pravel::standin {
namespace {

enum : DISPID { kCaption = 1, kStyle, kState, kTag, kDelete };

bool IsStyle(long style) {
  switch (style) {
    case msoButtonAutomatic:
    case msoButtonIcon:
    case msoButtonCaption:
    case msoButtonIconAndCaption:
      return true;
  }
  return false;
}

bool IsState(long state) { return state == msoButtonUp || state == msoButtonDown || state == msoButtonMixed; }

}  // namespace

// Keeps a plain reference to the bar, so the bar must outlive the button. It starts with automatic
// style, not pressed, and with empty caption and tag.
CommandBarButton::CommandBarButton(HostState& host, CommandBar& bar, bool temporary)
    : HostObject(host, "CommandBarButton",
                 {{L"Caption", kCaption}, {L"Style", kStyle}, {L"State", kState}, {L"Tag", kTag}, {L"Delete", kDelete}}),
      bar_(bar),
      events_(AddEvents(DIID__CommandBarButtonEvents)),
      temporary_(temporary),
      style_(msoButtonAutomatic),
      state_(msoButtonUp) {}

void CommandBarButton::Restore(std::string caption, std::string tag) {
  caption_ = std::move(caption);
  tag_ = std::move(tag);
}

// Fires on this button's sinks, though `clicked` may be another button. DISPPARAMS holds arguments
// last first, so CancelDefault is at 0 and Ctrl at 1. What a sink writes to cancelDefault is
// dropped on return.
HRESULT CommandBarButton::RaiseClick(CommandBarButton& clicked) {
  VARIANT_BOOL cancelDefault = VARIANT_FALSE;
  VARIANT arguments[2];
  arguments[0].vt = VT_BOOL | VT_BYREF;
  arguments[0].pboolVal = &cancelDefault;
  arguments[1].vt = VT_DISPATCH;
  arguments[1].pdispVal = clicked.Dispatch();
  return events_.Fire(DISPID_Click, arguments);
}

HRESULT CommandBarButton::Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) {
  if (id == kDelete) {
    if (!IsMethodCall(flags)) return DISP_E_MEMBERNOTFOUND;
    // Delete(Temporary): whether the deletion lasts past the session; the
    // stand-in's sessions end with the program.
    if (params.cArgs > 1) return DISP_E_BADPARAMCOUNT;
    // Goes by way of the bar rather than retiring directly; otherwise the button would stay in the
    // bar's list.
    bar_.Remove(*this);
    return S_OK;
  }
  if (IsPropertyPut(flags)) {
    const VARIANT* value = Argument(params, 0);
    if (!value || params.cArgs != 1) return DISP_E_BADPARAMCOUNT;
    return Put(id, *value);
  }
  if (!IsPropertyGet(flags)) return DISP_E_MEMBERNOTFOUND;
  if (params.cArgs != 0) return DISP_E_BADPARAMCOUNT;
  switch (id) {
    case kCaption:
      ReturnString(result, caption_);
      return S_OK;
    case kStyle:
      ReturnLong(result, style_);
      return S_OK;
    case kState:
      ReturnLong(result, state_);
      return S_OK;
    case kTag:
      ReturnString(result, tag_);
      return S_OK;
  }
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CommandBarButton::Put(DISPID id, const VARIANT& value) {
  switch (id) {
    case kCaption:
      return ArgumentAsString(value, caption_);
    case kTag:
      return ArgumentAsString(value, tag_);
    case kStyle:
    case kState: {
      long number = 0;
      if (HRESULT hr = ArgumentAsLong(value, number); FAILED(hr)) return hr;
      // Checked before it is stored, so a refused number leaves the old style or state in place.
      if (!(id == kStyle ? IsStyle(number) : IsState(number))) return E_INVALIDARG;
      (id == kStyle ? style_ : state_) = number;
      return S_OK;
    }
  }
  return DISP_E_MEMBERNOTFOUND;
}

}  // namespace pravel::standin
