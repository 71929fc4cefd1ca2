#pragma once
// An event sink of the test's own, as an add-in advises one: it answers
// IUnknown, IDispatch and the event interface it is made for, records each
// event with its arguments (by-reference ones read through, objects without
// a reference, as they may go before the sink), and may act while it handles
// one. Its references are counted without owning it.
#include <oaidl.h>

#include <functional>
#include <vector>

#include "standin/reference_count.h"

namespace pravel::test {

class RecordingSink final : public IDispatch {
 public:
  struct Argument {
    VARTYPE type;
    bool byReference;
    IDispatch* object;
    bool boolean;
  };
  struct Event {
    DISPID id;
    // In natural order: the first argument first.
    std::vector<Argument> arguments;
  };

  explicit RecordingSink(const IID& events) : events_(events) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != events_) return E_NOINTERFACE;
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return references_.AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return references_.Release(); }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    Event event{id, {}};
    for (UINT i = params ? params->cArgs : 0; i-- > 0;) {
      const VARIANT& v = params->rgvarg[i];
      const bool byReference = (v.vt & VT_BYREF) != 0;
      const VARTYPE type = v.vt & ~VT_BYREF;
      event.arguments.push_back({type, byReference,
                                 type == VT_DISPATCH ? (byReference ? *v.ppdispVal : v.pdispVal) : nullptr,
                                 type == VT_BOOL && (byReference ? *v.pboolVal : v.boolVal) != VARIANT_FALSE});
    }
    events.push_back(std::move(event));
    if (onEvent) onEvent(id, *params);
    return S_OK;
  }

  long References() const { return references_.Get(); }

  std::vector<Event> events;
  // Runs after the event is recorded, with Outlook's arguments.
  std::function<void(DISPID, DISPPARAMS&)> onEvent;

 private:
  IID events_;
  standin::ReferenceCount references_;
};

}  // namespace pravel::test
