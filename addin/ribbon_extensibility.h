#pragma once
// The add-in object's IRibbonExtensibility (Office 2007 and later), a part
// of the add-in object: its IUnknown is the object's. Office calls
// GetCustomUI through the vtable; its dispatch answers GetCustomUI too, as
// member 1, as Office's own interface does.
#include "hostapi/Office_TLB.h"
#include "shared/win/com_object.h"

namespace pravel {

class RibbonExtensibility final : public ComInterfaces<IRibbonExtensibility> {
 public:
  explicit RibbonExtensibility(IUnknown& controlling) : ComInterfaces(controlling) {}
  RibbonExtensibility(const RibbonExtensibility&) = delete;
  RibbonExtensibility& operator=(const RibbonExtensibility&) = delete;

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* exception, UINT* argumentError) override;

  // The customUI document for the Ribbon id (ribbon::CustomUI).
  HRESULT STDMETHODCALLTYPE GetCustomUI(BSTR RibbonID, BSTR* RibbonXml) override;
};

}  // namespace pravel
