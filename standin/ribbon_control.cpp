/*
 * Presents one ribbon control to an add-in's callbacks through two ways in that read the same
 * fields: the vtable getters, and calls by name that arrive in Call. The control does not own its
 * Inspector, only refers to it, so the Inspector object must outlive it even after its window is
 * closed. From then on the vtable getters fail.
 */
#include "standin/ribbon_control.h"

#include "shared/win/bstr.h"
#include "shared/win/utf8.h"
#include "standin/inspector.h"

namespace pravel::standin {
namespace {

// Outlook's answer once the control's window is closed.
constexpr HRESULT kWindowGone = E_FAIL;

// The caller owns the BSTR and must free it.
BSTR ToBstr(const std::string& text) { return Bstr(std::wstring_view(Utf8ToWide(text))).Detach(); }

}  // namespace

RibbonControl::RibbonControl(HostState& host, std::string id, std::string tag, Inspector& context)
    : HostObject(host, "IRibbonControl",
                 {{L"Id", DISPID_RibbonControl_Id},
                  {L"Context", DISPID_RibbonControl_Context},
                  {L"Tag", DISPID_RibbonControl_Tag}}),
      id_(std::move(id)),
      tag_(std::move(tag)),
      context_(context) {}

// IRibbonControl has an IDispatch base of its own, which HostObject's methods do not fill; these
// forwards give both bases one identity and one count.
HRESULT RibbonControl::QueryInterface(REFIID iid, void** object) { return HostObject::QueryInterface(iid, object); }
ULONG RibbonControl::AddRef() { return HostObject::AddRef(); }
ULONG RibbonControl::Release() { return HostObject::Release(); }
HRESULT RibbonControl::GetTypeInfoCount(UINT* count) { return HostObject::GetTypeInfoCount(count); }
HRESULT RibbonControl::GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) {
  return HostObject::GetTypeInfo(index, locale, info);
}
HRESULT RibbonControl::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) {
  return HostObject::GetIDsOfNames(iid, names, count, locale, ids);
}
HRESULT RibbonControl::Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                              EXCEPINFO* exception, UINT* argError) {
  return HostObject::Invoke(id, iid, locale, flags, params, result, exception, argError);
}

void* RibbonControl::OtherInterface(REFIID iid) {
  // The cast is needed because a void pointer keeps no type: the caller must get the address of
  // the IRibbonControl part, not of the whole object.
  return iid == IID_IRibbonControl ? static_cast<IRibbonControl*>(this) : nullptr;
}

HRESULT RibbonControl::EnterVtable(const char* member) {
  // Enter comes first, so its failure wins over kWindowGone, and calls on a closed window pass
  // through it too.
  if (HRESULT hr = host_.Enter(std::string("IRibbonControl.") + member); FAILED(hr)) return hr;
  return Retired() ? kWindowGone : S_OK;
}

HRESULT RibbonControl::get_Id(BSTR* id) {
  if (!id) return E_POINTER;
  *id = nullptr;
  // The result is already null here, so a failing call leaves nothing to free.
  if (HRESULT hr = EnterVtable("Id"); FAILED(hr)) return hr;
  *id = ToBstr(id_);
  return S_OK;
}

HRESULT RibbonControl::get_Context(IDispatch** context) {
  if (!context) return E_POINTER;
  *context = nullptr;
  if (HRESULT hr = EnterVtable("Context"); FAILED(hr)) return hr;
  *context = context_.Dispatch();
  // The reference goes to the caller, who must release it.
  context_.AddRef();
  return S_OK;
}

HRESULT RibbonControl::get_Tag(BSTR* tag) {
  if (!tag) return E_POINTER;
  *tag = nullptr;
  if (HRESULT hr = EnterVtable("Tag"); FAILED(hr)) return hr;
  *tag = ToBstr(tag_);
  return S_OK;
}

HRESULT RibbonControl::Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) {
  if (!IsPropertyGet(flags)) return DISP_E_MEMBERNOTFOUND;
  if (params.cArgs != 0) return DISP_E_BADPARAMCOUNT;
  switch (id) {
    case DISPID_RibbonControl_Id:
      ReturnString(result, id_);
      return S_OK;
    case DISPID_RibbonControl_Tag:
      ReturnString(result, tag_);
      return S_OK;
    case DISPID_RibbonControl_Context:
      // One reference is added for the result to carry.
      context_.AddRef();
      ReturnObject(result, context_.Dispatch());
      return S_OK;
  }
  return DISP_E_MEMBERNOTFOUND;
}

}  // namespace pravel::standin
