/*
 * Does the common work of IDispatch for HostObject and ItemDispatch. Names become DISPIDs through
 * a member table filtered by `offered`, arguments are picked out of DISPPARAMS and converted by
 * VariantChangeType, and results are written into the caller's VARIANT. The Return functions
 * overwrite that VARIANT without clearing it, so both Invoke methods initialise it first.
 */
#include "standin/dispatch_members.h"

#include <windows.h>

#include "shared/win/utf8.h"
#include "shared/win/variant.h"

namespace pravel::standin {

HRESULT FindMember(const std::vector<Member>& members, const Offered& offered, LPOLESTR* names, UINT count,
                   DISPID* ids) {
  if (!names || !ids || count == 0) return E_POINTER;
  // Set before the search, so a name that is not found leaves no id undefined.
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  for (const Member& m : members) {
    if (names[0] && offered(m.id) &&
        CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, names[0], -1, m.name, -1) == CSTR_EQUAL)
      ids[0] = m.id;
  }
  // Names after the first would be argument names, so asking for them fails the call even when
  // ids[0] was found.
  return ids[0] == DISPID_UNKNOWN || count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
}

bool HasMember(const std::vector<Member>& members, const Offered& offered, DISPID id) {
  for (const Member& m : members) {
    if (m.id == id && offered(id)) return true;
  }
  return false;
}

const VARIANT* Argument(const DISPPARAMS& params, UINT i) {
  if (i >= params.cArgs) return nullptr;
  // COM stores arguments last one first: of three, argument 0 is rgvarg[2].
  const VARIANT* v = &params.rgvarg[params.cArgs - 1 - i];
  if (v->vt == VT_ERROR && v->scode == DISP_E_PARAMNOTFOUND) return nullptr;
  return v;
}

HRESULT ArgumentAsLong(const VARIANT& argument, long& value) {
  // The conversion goes into a separate Variant, leaving the caller's argument as it was; `value`
  // changes only on success.
  Variant converted;
  HRESULT hr = VariantChangeType(converted.Put(), const_cast<VARIANT*>(&argument), 0, VT_I4);
  if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
  value = converted.Get().lVal;
  return S_OK;
}

HRESULT ArgumentAsBool(const VARIANT& argument, bool& value) {
  Variant converted;
  HRESULT hr = VariantChangeType(converted.Put(), const_cast<VARIANT*>(&argument), 0, VT_BOOL);
  if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
  value = converted.Get().boolVal != VARIANT_FALSE;
  return S_OK;
}

HRESULT ArgumentAsString(const VARIANT& argument, std::string& value) {
  Variant converted;
  HRESULT hr = VariantChangeType(converted.Put(), const_cast<VARIANT*>(&argument), 0, VT_BSTR);
  if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
  BSTR b = converted.Get().bstrVal;
  // A null BSTR is a valid empty string, and SysStringLen gives 0 for it.
  value = WideToUtf8({b ? b : L"", SysStringLen(b)});
  return S_OK;
}

void ReturnLong(VARIANT* result, long value) {
  if (!result) return;
  result->vt = VT_I4;
  result->lVal = value;
}

void ReturnBool(VARIANT* result, bool value) {
  if (!result) return;
  result->vt = VT_BOOL;
  result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void ReturnString(VARIANT* result, const std::string& value) {
  if (!result) return;
  result->vt = VT_BSTR;
  // Detach passes ownership of the string to the caller's VARIANT.
  result->bstrVal = Bstr(std::wstring_view(Utf8ToWide(value))).Detach();
}

void ReturnObject(VARIANT* result, IDispatch* object) {
  if (!result) {
    // With nowhere to put the reference, it is released here, or it would leak.
    if (object) object->Release();
    return;
  }
  result->vt = VT_DISPATCH;
  result->pdispVal = object;
}

HRESULT ItemIndex(const DISPPARAMS& params, long& index) {
  const VARIANT* arg = Argument(params, 0);
  if (!arg || params.cArgs != 1) return DISP_E_BADPARAMCOUNT;
  return ArgumentAsLong(*arg, index);
}

}  // namespace pravel::standin
