#pragma once
// The COMAddIn object that Outlook passes to an add-in's OnConnection as
// AddInInst: the add-in's entry in Outlook's list, late-bound, with the
// properties ProgId, Description (the friendly name) and Connect (whether it
// is connected). Its references are counted without owning it, so a test can
// see whether the add-in keeps one.
#include <oaidl.h>

#include <string>

#include "standin/reference_count.h"

namespace pravel::standin {

class AddInInstance final : public IDispatch {
 public:
  AddInInstance(std::string progId, std::string description);
  AddInInstance(const AddInInstance&) = delete;
  AddInInstance& operator=(const AddInInstance&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return references_.AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return references_.Release(); }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

  void SetConnected(bool connected) { connected_ = connected; }
  // References held outside.
  long References() const { return references_.Get(); }

 private:
  std::string progId_;
  std::string description_;
  bool connected_ = false;
  ReferenceCount references_;
};

}  // namespace pravel::standin
