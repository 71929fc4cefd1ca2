#pragma once
// The COM object that an Outlook connection point calls: an IDispatch that
// answers the event interface's identifier and hands each Invoke to its target
// until it is cut off. It keeps every failure to itself and answers S_OK, so
// nothing that goes wrong in the add-in reaches Outlook. It counts as a live
// object of the module: Outlook may still hold it after a failed Unadvise,
// and the module must not unload under it.
#include <oaidl.h>

#include "shared/win/com_object.h"
#include "shared/win/com_ptr.h"

namespace pravel {

class EventTarget {
 public:
  // Delivers one event; may throw.
  virtual void DispatchEvent(DISPID id, const DISPPARAMS& params) = 0;

 protected:
  ~EventTarget() = default;
};

class EventSink final : public ComObject<IDispatch> {
 public:
  static ComPtr<EventSink> Create(const IID& events, EventTarget& target);

  // From now on events reach no one.
  void CutOff() { target_ = nullptr; }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

 private:
  EventSink(const IID& events, EventTarget& target) : events_(events), target_(&target) {}
  ~EventSink() override = default;

  IUnknown* FindInterface(REFIID riid) override;

  IID events_;
  EventTarget* target_;
};

}  // namespace pravel
