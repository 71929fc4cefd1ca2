/*
 * Acts as Outlook's Application object towards add-ins and carries out what a user does with
 * windows. Call answers reads of Version and Inspectors. The event methods pack their arguments
 * into VARIANTs and go through Raise to the connected sinks. Sending, opening, closing and
 * clicking combine events with calls to the Inspectors and the Ribbon in a fixed order. The window
 * objects share state_, which holds the Outlook version acted as.
 */
#include "standin/application.h"

namespace pravel::standin {
namespace {

enum : DISPID { kInspectors = 1, kVersion };

const char* VersionText(OutlookVersion version) {
  switch (version) {
    case OutlookVersion::k2000: return "9.0.0.2711";
    case OutlookVersion::k2002: return "10.0.0.2627";
    case OutlookVersion::k2007: return "12.0.0.4518";
  }
  return "";
}

}  // namespace

Application::Application()
    : HostObject(state_, "Application", {{L"Inspectors", kInspectors}, {L"Version", kVersion}}),
      events_(AddEvents(DIID_ApplicationEvents)),
      inspectors_(state_),
      ribbon_(state_) {}

HRESULT Application::Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) {
  if (!IsPropertyGet(flags)) return DISP_E_MEMBERNOTFOUND;
  if (params.cArgs != 0) return DISP_E_BADPARAMCOUNT;
  // Every id but kVersion gets the Inspectors, so a new member needs its own branch.
  if (id == kVersion) {
    ReturnString(result, VersionText(state_.version));
    return S_OK;
  }
  // For the reference that the caller receives and must release.
  inspectors_.AddRef();
  ReturnObject(result, inspectors_.Dispatch());
  return S_OK;
}

HRESULT Application::Raise(DISPID id, std::span<VARIANT> argumentsLastFirst) {
  return events_.Fire(id, argumentsLastFirst);
}

HRESULT Application::ItemSend(IDispatch* item, VARIANT_BOOL& cancel) {
  VARIANT arguments[2];
  // Last argument first: Cancel at 0, the item at 1. Cancel goes by reference, so a sink's answer
  // lands in the caller's variable.
  arguments[0].vt = VT_BOOL | VT_BYREF;
  arguments[0].pboolVal = &cancel;
  arguments[1].vt = VT_DISPATCH;
  arguments[1].pdispVal = item;
  return Raise(DISPID_ItemSend, arguments);
}

HRESULT Application::NewMail() { return Raise(DISPID_NewMail, {}); }

HRESULT Application::Reminder(IDispatch* item) {
  VARIANT argument;
  argument.vt = VT_DISPATCH;
  argument.pdispVal = item;
  return Raise(DISPID_Reminder, {&argument, 1});
}

HRESULT Application::OptionsPagesAdd(PropertyPages* pages) {
  VARIANT argument;
  argument.vt = VT_DISPATCH;
  argument.pdispVal = pages;
  return Raise(DISPID_OptionsPagesAdd, {&argument, 1});
}

HRESULT Application::Startup() { return Raise(DISPID_Startup, {}); }
HRESULT Application::Quit() { return Raise(DISPID_Quit, {}); }

bool Application::Send(IDispatch* item) {
  VARIANT_BOOL cancel = VARIANT_FALSE;
  ItemSend(item, cancel);
  // The result of ItemSend is not looked at: a failing sink does not hold the item back, only
  // Cancel does.
  if (cancel != VARIANT_FALSE) return false;
  outbox_.push_back(ComPtr<IDispatch>::Borrow(item));
  return true;
}

Inspector& Application::OpenInspector(ComPtr<MailItem> item, InspectorOptions options) {
  Inspector& window = inspectors_.Add(std::move(item), options);
  inspectors_.RaiseNewInspector(window);
  ribbon_.WindowOpened(window);
  window.RaiseActivate();
  return window;
}

void Application::CloseInspector(Inspector& window, Closing closing) {
  if (!window.IsOpen()) return;
  // The item is settled before Close is raised, so a sink finds it already saved or discarded.
  if (closing == Closing::Save) {
    window.Item()->Save();
  } else {
    window.Item()->Discard();
  }
  window.RaiseClose();
  ribbon_.WindowClosed(window);
  inspectors_.Remove(window);
}

bool Application::SendFrom(Inspector& window) {
  if (!window.IsOpen() || !Send(window.Item())) return false;
  CloseInspector(window, Closing::Save);
  return true;
}

HRESULT Application::Click(CommandBarButton& button) {
  if (button.Deleted()) return E_FAIL;
  HRESULT first = S_OK;
  for (CommandBarButton* b : inspectors_.AllButtons()) {
    // Tested at each turn, since an earlier button's sink may have deleted this one.
    if (b->Deleted() || b->Tag() != button.Tag()) continue;
    const HRESULT hr = b->RaiseClick(button);
    // The first result other than S_OK is kept, S_FALSE included, and the remaining buttons still
    // get their Click.
    if (hr != S_OK && first == S_OK) first = hr;
  }
  return first;
}

void Application::CloseAllWindows() {
  // Closing a window changes the list.
  const std::vector<Inspector*> open = inspectors_.Open();
  for (Inspector* window : open) CloseInspector(*window);
}

long Application::WindowReferences() const { return inspectors_.AllReferences() + ribbon_.References(); }

}  // namespace pravel::standin
