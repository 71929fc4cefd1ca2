#include "item_dispatch.h"

#include <windows.h>

#include "win/utf8.h"
#include "win/variant.h"

namespace pravel::standin {

HRESULT ItemDispatch::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG ItemDispatch::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }

ULONG ItemDispatch::Release() {
  LONG left = InterlockedDecrement(&refs_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

HRESULT ItemDispatch::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT ItemDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return DISP_E_BADINDEX;
}

HRESULT ItemDispatch::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids || count == 0) return E_POINTER;
  // Members have no named arguments: only the first name can be known.
  HRESULT hr = S_OK;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  for (const Member& m : members_) {
    if (names[0] && Offers(m.id) &&
        CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, names[0], -1, m.name, -1) == CSTR_EQUAL)
      ids[0] = m.id;
  }
  if (ids[0] == DISPID_UNKNOWN || count > 1) hr = DISP_E_UNKNOWNNAME;
  return hr;
}

HRESULT ItemDispatch::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO*, UINT*) {
  static DISPPARAMS none{};
  const DISPPARAMS& p = params ? *params : none;
  if (p.cNamedArgs > 0) return DISP_E_NONAMEDARGS;
  bool known = false;
  for (const Member& m : members_) known = known || (m.id == id && Offers(id));
  if (!known) return DISP_E_MEMBERNOTFOUND;
  if (result) VariantInit(result);
  // The object must outlive its own member call (Delete may drop the last outside reference).
  AddRef();
  HRESULT hr = Call(id, flags, p, result);
  Release();
  return hr;
}

const VARIANT* Argument(const DISPPARAMS& params, UINT i) {
  if (i >= params.cArgs) return nullptr;
  const VARIANT* v = &params.rgvarg[params.cArgs - 1 - i];
  if (v->vt == VT_ERROR && v->scode == DISP_E_PARAMNOTFOUND) return nullptr;
  return v;
}

HRESULT ArgumentAsLong(const VARIANT& argument, long& value) {
  Variant converted;
  HRESULT hr = VariantChangeType(converted.Put(), const_cast<VARIANT*>(&argument), 0, VT_I4);
  if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
  value = converted.Get().lVal;
  return S_OK;
}

HRESULT ArgumentAsString(const VARIANT& argument, std::string& value) {
  Variant converted;
  HRESULT hr = VariantChangeType(converted.Put(), const_cast<VARIANT*>(&argument), 0, VT_BSTR);
  if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
  BSTR b = converted.Get().bstrVal;
  value = WideToUtf8({b ? b : L"", SysStringLen(b)});
  return S_OK;
}

void ReturnLong(VARIANT* result, long value) {
  if (!result) return;
  result->vt = VT_I4;
  result->lVal = value;
}

void ReturnString(VARIANT* result, const std::string& value) {
  if (!result) return;
  result->vt = VT_BSTR;
  result->bstrVal = Bstr(std::wstring_view(Utf8ToWide(value))).Detach();
}

void ReturnObject(VARIANT* result, IDispatch* object) {
  if (!result) {
    if (object) object->Release();
    return;
  }
  result->vt = VT_DISPATCH;
  result->pdispVal = object;
}

}  // namespace pravel::standin
