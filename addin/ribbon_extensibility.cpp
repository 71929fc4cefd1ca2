/*
 * Hands Office the Ribbon's customUI document, either directly or through a small hand-written
 * dispatch that knows one member. Invoke checks its arguments, makes the Ribbon id a string and
 * ends in the same GetCustomUI.
 */
#include "addin/ribbon_extensibility.h"

#include <new>

#include "addin/compose_ribbon.h"
#include "shared/win/boundary.h"
#include "shared/win/bstr.h"
#include "shared/win/variant.h"

namespace pravel {

HRESULT RibbonExtensibility::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT RibbonExtensibility::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT RibbonExtensibility::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  if (!names || !ids || count == 0) return E_INVALIDARG;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  // Further names would be those of arguments, and none is known here: a count of 2 fails even
  // when the first name is right.
  if (count != 1 || !names[0] || _wcsicmp(names[0], L"GetCustomUI") != 0) return DISP_E_UNKNOWNNAME;
  ids[0] = DISPID_GetCustomUI;
  return S_OK;
}

HRESULT RibbonExtensibility::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                    EXCEPINFO*, UINT* argumentError) {
  if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  if (id != DISPID_GetCustomUI) return DISP_E_MEMBERNOTFOUND;
  if (!(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
  if (!params || params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
  if (params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
  Variant ribbonId;
  // Converts into a separate variant, so the caller's argument stays as it was; a number 5 would
  // arrive as "5".
  if (FAILED(VariantChangeType(ribbonId.Put(), &params->rgvarg[0], 0, VT_BSTR))) {
    if (argumentError) *argumentError = 0;
    return DISP_E_TYPEMISMATCH;
  }
  Bstr xml;
  const HRESULT hr = GetCustomUI(ribbonId.Get().bstrVal, xml.Put());
  if (FAILED(hr)) return hr;
  if (result) {
    // Initialized, not cleared, since an out value may hold garbage on entry.
    VariantInit(result);
    result->vt = VT_BSTR;
    result->bstrVal = xml.Detach();
  }
  return S_OK;
}

HRESULT RibbonExtensibility::GetCustomUI(BSTR RibbonID, BSTR* RibbonXml) {
  if (!RibbonXml) return E_POINTER;
  *RibbonXml = nullptr;
  return AtBoundary("GetCustomUI", boundary::ComMethod{}, [&] {
    // A null BSTR means an empty string, and SysStringLen gives 0 for it, so pointer and length
    // agree.
    const std::wstring xml = ribbon::CustomUI(std::wstring_view(RibbonID ? RibbonID : L"", SysStringLen(RibbonID)));
    *RibbonXml = SysAllocStringLen(xml.data(), static_cast<UINT>(xml.size()));
    if (!*RibbonXml) throw std::bad_alloc();
  });
}

}  // namespace pravel
