#pragma once
// The IRibbonControl that the Ribbon passes to an add-in's callbacks: Id,
// Context (the window the control is on) and Tag, through its vtable and by
// name. One per control per window; it fails every call once its window is
// closed.
#include <string>

#include "hostapi/Office_TLB.h"
#include "standin/host_object.h"

namespace pravel::standin {

class Inspector;

class RibbonControl final : public HostObject, public IRibbonControl {
 public:
  RibbonControl(HostState& host, std::string id, std::string tag, Inspector& context);

  // The control as Office passes it to a callback (no reference taken).
  IRibbonControl* Control() { return this; }
  // Its window is closed.
  void WindowClosed() { Retire(); }

  // One object behind both interfaces.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

  HRESULT STDMETHODCALLTYPE get_Id(BSTR* id) override;
  HRESULT STDMETHODCALLTYPE get_Context(IDispatch** context) override;
  HRESULT STDMETHODCALLTYPE get_Tag(BSTR* tag) override;

 private:
  HRESULT Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) override;
  void* OtherInterface(REFIID iid) override;
  // The vtable's calls, logged and refused as the dispatch's are.
  HRESULT EnterVtable(const char* member);

  std::string id_;
  std::string tag_;
  Inspector& context_;
};

}  // namespace pravel::standin
