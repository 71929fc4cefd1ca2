#include "addin/event_sink.h"

#include "shared/win/boundary.h"

namespace pravel {

ComPtr<EventSink> EventSink::Create(const IID& events, EventTarget& target) {
  return ComPtr<EventSink>::Adopt(new EventSink(events, target));
}

IUnknown* EventSink::FindInterface(REFIID riid) {
  return riid == IID_IDispatch || riid == events_ ? static_cast<IDispatch*>(this) : nullptr;
}

HRESULT EventSink::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT EventSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT EventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT EventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
  // Outlook learns nothing of a failure here: a wrong argument or a handler's
  // failure ends the delivery of this one event, and Cancel keeps the value
  // Outlook passed unless it was already written back.
  return AtBoundary("an Outlook event", boundary::SinkEvent{}, [&] {
    const DISPPARAMS none{};
    if (target_) target_->DispatchEvent(id, params ? *params : none);
  });
}

}  // namespace pravel
