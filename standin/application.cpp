#include "application.h"

#include <olectl.h>

namespace pravel::standin {

Application::Application() : events_(*this, references_, DIID_ApplicationEvents) {}

HRESULT Application::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDispatch) {
    *object = static_cast<IDispatch*>(this);
  } else if (riid == IID_IConnectionPointContainer) {
    *object = static_cast<IConnectionPointContainer*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG Application::AddRef() { return references_.AddRef(); }
ULONG Application::Release() { return references_.Release(); }

// Outlook's own members are not part of the stand-in.
HRESULT Application::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT Application::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT Application::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) {
  for (UINT i = 0; ids && i < count; ++i) ids[i] = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;
}

HRESULT Application::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT Application::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (points) *points = nullptr;
  return E_NOTIMPL;
}

HRESULT Application::FindConnectionPoint(REFIID riid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  if (riid != DIID_ApplicationEvents) return CONNECT_E_NOCONNECTION;
  *point = &events_;
  events_.AddRef();
  return S_OK;
}

HRESULT Application::Raise(DISPID id, std::span<VARIANT> argumentsLastFirst) {
  return events_.Fire(id, argumentsLastFirst);
}

HRESULT Application::ItemSend(IDispatch* item, VARIANT_BOOL& cancel) {
  VARIANT arguments[2];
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
  if (cancel != VARIANT_FALSE) return false;
  outbox_.push_back(ComPtr<IDispatch>::Borrow(item));
  return true;
}

}  // namespace pravel::standin
