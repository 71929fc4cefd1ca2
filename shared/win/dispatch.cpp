/*
 * Calls members of automation objects by name and converts what they return. InvokeByName and
 * PutProperty both resolve the name with IdOf, fill a DISPPARAMS and hand it to Invoke, where a
 * failed call becomes a ComError. Of the As functions, AsDispatch looks inside the Variant, while
 * the others coerce into a second one and leave the caller's unchanged.
 */
#include "shared/win/dispatch.h"

#include <string>
#include <vector>

#include "shared/win/com_error.h"
#include "shared/win/com_owners.h"

namespace pravel {
namespace {

DISPID IdOf(IDispatch* object, const wchar_t* name) {
  if (!object) throw ComError(E_POINTER, "Variant does not reference an automation object");
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  Check(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));
  return id;
}

Variant Invoke(IDispatch* object, DISPID id, WORD flags, DISPPARAMS& params) {
  Variant result;
  ExcepInfo info;
  UINT argError = 0;
  HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result.Put(), info.Put(), &argError);
  if (hr == DISP_E_EXCEPTION) {
    // The error information that the callee left is the failure's message.
    std::string message = WideToAnsi(info.Description());
    // Read after Description, whose deferred fill-in may set the code too. A zero scode leaves
    // DISP_E_EXCEPTION as the failure.
    HRESULT code = info.Code() ? info.Code() : hr;
    throw ComError(code, message);
  }
  Check(hr);
  return result;
}

}  // namespace

Variant InvokeByName(IDispatch* object, const wchar_t* name, WORD flags, Variant* args, size_t count) {
  const DISPID id = IdOf(object, name);
  std::vector<VARIANT> reversed(count);
  // Of three arguments, args[0] lands in slot 2 and args[2] in slot 0. The copies are bitwise, so
  // `args` still owns the contents and `reversed` must never be cleared.
  for (size_t i = 0; i < count; ++i) reversed[count - 1 - i] = *args[i].Ptr();
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(count), 0};
  return Invoke(object, id, flags, params);
}

void PutProperty(IDispatch* object, const wchar_t* name, Variant value) {
  const DISPID id = IdOf(object, name);
  // A property put must pass its new value as an argument named DISPID_PROPERTYPUT.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{value.Ptr(), &named, 1, 1};
  Invoke(object, id, DISPATCH_PROPERTYPUT, params);
}

// The pointer is borrowed, with no reference added: it is good only while something else keeps the
// object alive.
IDispatch* AsDispatch(const Variant& value) {
  const VARIANT& v = value.Get();
  if (v.vt == VT_DISPATCH && v.pdispVal) return v.pdispVal;
  if (v.vt == (VT_DISPATCH | VT_BYREF) && v.ppdispVal && *v.ppdispVal) return *v.ppdispVal;
  throw ComError(DISP_E_TYPEMISMATCH, "Variant does not reference an automation object");
}

std::string AsAnsiString(const Variant& value) {
  Variant converted;
  Check(VariantChangeType(converted.Put(), const_cast<VARIANT*>(&value.Get()), 0, VT_BSTR));
  const BSTR b = converted.Get().bstrVal;
  return WideToAnsi({b ? b : L"", SysStringLen(b)});
}

std::wstring AsWideString(const Variant& value) {
  Variant converted;
  Check(VariantChangeType(converted.Put(), const_cast<VARIANT*>(&value.Get()), 0, VT_BSTR));
  const BSTR b = converted.Get().bstrVal;
  return std::wstring(b ? b : L"", SysStringLen(b));
}

long AsLong(const Variant& value) {
  Variant converted;
  Check(VariantChangeType(converted.Put(), const_cast<VARIANT*>(&value.Get()), 0, VT_I4));
  return converted.Get().lVal;
}

bool AsBool(const Variant& value) {
  Variant converted;
  Check(VariantChangeType(converted.Put(), const_cast<VARIANT*>(&value.Get()), 0, VT_BOOL));
  // VARIANT_TRUE is -1, so the test is against VARIANT_FALSE and not for 1.
  return converted.Get().boolVal != VARIANT_FALSE;
}

}  // namespace pravel
