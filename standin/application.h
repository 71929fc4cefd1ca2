#pragma once
// The stand-in's Outlook Application: the IDispatch that an add-in gets in
// OnConnection, with a real connection point for ApplicationEvents, and the
// raising of those events as Outlook raises them (arguments last-first, Cancel
// as a VARIANT_BOOL by reference). Sending an item raises ItemSend and keeps
// the item unsent when Cancel comes back true.
#include <ocidl.h>

#include <span>
#include <vector>

#include "Outlook_TLB.h"
#include "connection_point.h"
#include "reference_count.h"
#include "win/com_ptr.h"

namespace pravel::standin {

class Application final : public IDispatch, public IConnectionPointContainer {
 public:
  Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) override;
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;

  // The object as an add-in receives it (no reference taken).
  IDispatch* Dispatch() { return this; }
  // References held outside, on the Application and on its connection point.
  long References() const { return references_.Get(); }
  ConnectionPoint& Events() { return events_; }

  // Raises an event with arguments as given, last one first. S_OK when every
  // sink answered S_OK.
  HRESULT Raise(DISPID id, std::span<VARIANT> argumentsLastFirst);
  // The events in their own forms.
  HRESULT ItemSend(IDispatch* item, VARIANT_BOOL& cancel);
  HRESULT NewMail();
  HRESULT Reminder(IDispatch* item);
  HRESULT OptionsPagesAdd(PropertyPages* pages);
  HRESULT Startup();
  HRESULT Quit();

  // Sends an item as Outlook does: ItemSend with Cancel false, then the item
  // goes to the outbox unless Cancel came back true. True when it was sent.
  bool Send(IDispatch* item);
  const std::vector<ComPtr<IDispatch>>& Outbox() const { return outbox_; }

 private:
  ReferenceCount references_;
  ConnectionPoint events_;
  std::vector<ComPtr<IDispatch>> outbox_;
};

}  // namespace pravel::standin
