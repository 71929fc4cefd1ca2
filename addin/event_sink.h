#pragma once
// The COM object that an Outlook connection point calls: an IDispatch that
// answers the event interface's identifier and hands each Invoke to its target
// until it is cut off. It keeps every failure to itself and answers S_OK, so
// nothing that goes wrong in the add-in reaches Outlook.
#include <oaidl.h>

#include "win/com_ptr.h"
#include "win/object_count.h"

namespace pravel {

class EventTarget {
 public:
  // Delivers one event; may throw.
  virtual void DispatchEvent(DISPID id, const DISPPARAMS& params) = 0;

 protected:
  ~EventTarget() = default;
};

class EventSink final : public IDispatch {
 public:
  static ComPtr<EventSink> Create(const IID& events, EventTarget& target);
  EventSink(const EventSink&) = delete;
  EventSink& operator=(const EventSink&) = delete;

  // From now on events reach no one.
  void CutOff() { target_ = nullptr; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

 private:
  EventSink(const IID& events, EventTarget& target) : events_(events), target_(&target) {}
  ~EventSink() = default;

  // Code of this module that Outlook may still hold (after a failed
  // Unadvise): the module must not unload under it.
  CountedObject counted_;
  LONG references_ = 1;
  IID events_;
  EventTarget* target_;
};

}  // namespace pravel
