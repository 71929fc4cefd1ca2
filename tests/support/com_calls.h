#pragma once
// Calls on the stand-in's objects as an add-in makes them, late-bound by
// name: the values Office's optional arguments and booleans travel as,
// property puts, and the failure a call ends in.
#include <oaidl.h>

#include "shared/win/com_error.h"
#include "shared/win/dispatch.h"
#include "shared/win/variant.h"

namespace pravel::test {

// An optional argument left out.
inline Variant Missing() {
  Variant v;
  v.Ptr()->vt = VT_ERROR;
  v.Ptr()->scode = DISP_E_PARAMNOTFOUND;
  return v;
}

inline Variant Bool(bool value) {
  Variant v;
  v.Ptr()->vt = VT_BOOL;
  v.Ptr()->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

inline void Put(IDispatch* object, const wchar_t* name, Variant value) {
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  Check(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{value.Ptr(), &named, 1, 1};
  Check(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr));
}

// S_OK, or the HRESULT of the ComError the call throws.
template <class Call>
HRESULT FailureOf(Call&& call) {
  try {
    call();
  } catch (const ComError& e) {
    return e.hr();
  }
  return S_OK;
}

// The object's COM identity: the IUnknown pointer that every reference to it
// answers.
inline IUnknown* Identity(IUnknown* object) {
  IUnknown* unknown = nullptr;
  if (!object || FAILED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)))) return nullptr;
  unknown->Release();
  return unknown;
}

}  // namespace pravel::test
