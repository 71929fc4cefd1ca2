#pragma once
// The base of the stand-in's Outlook objects that are not items (the
// Application, the Inspectors, each Inspector, command bars and their
// buttons, a Ribbon control): members found by name and run by their DISPID,
// property puts included, and connection points for the events the object
// raises. Such objects belong to the stand-in, not to their COM references:
// references are counted but never free the object, so a test reads what
// the add-in still holds; and one that Outlook is done with (a closed window,
// a deleted button) stays, failing every call, as Outlook's do.
#include <ocidl.h>

#include <memory>
#include <string>
#include <vector>

#include "standin/connection_point.h"
#include "standin/dispatch_members.h"
#include "standin/host_state.h"
#include "standin/reference_count.h"

namespace pravel::standin {

class HostObject : public IDispatch, public IConnectionPointContainer {
 public:
  HostObject(const HostObject&) = delete;
  HostObject& operator=(const HostObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) override;
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

  // The object as the add-in receives it (no reference taken).
  IDispatch* Dispatch() { return this; }
  // References held outside, on the object and on its connection points.
  long References() const { return references_.Get(); }
  // Whether Outlook is done with the object: every call on it fails.
  bool Retired() const { return retired_; }

 protected:
  // `kind` names the object in the log and in planned faults ("Inspector").
  HostObject(HostState& host, std::string kind, std::vector<Member> members);
  virtual ~HostObject() = default;

  // A connection point for an event interface; an object with one answers
  // IConnectionPointContainer.
  ConnectionPoint& AddEvents(const IID& events);
  void Retire() { retired_ = true; }

  // The member's work, once the call is logged and no fault refused it.
  // `params` holds the arguments last one first; a property put's value is
  // argument 0. `result` may be null.
  virtual HRESULT Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) = 0;
  // Whether the object has the member at all.
  virtual bool Offers(DISPID) const { return true; }
  // An interface beyond IDispatch and IConnectionPointContainer, or null.
  virtual void* OtherInterface(REFIID) { return nullptr; }

  HostState& host_;

 private:
  std::string kind_;
  std::vector<Member> members_;
  ReferenceCount references_;
  std::vector<std::unique_ptr<ConnectionPoint>> points_;
  bool retired_ = false;
};

}  // namespace pravel::standin
