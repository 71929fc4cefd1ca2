/*
 * Answers late-bound reads of three properties. A caller turns a name into a DISPID with
 * GetIDsOfNames, which looks it up in one table, and passes that to Invoke, which fills a VARIANT
 * from the strings given at construction or from the flag that SetConnected changes. It offers no
 * type information, so callers go by name.
 */
#include "standin/addin_instance.h"

#include <windows.h>

#include "shared/win/bstr.h"

namespace pravel::standin {
namespace {

enum : DISPID { kProgId = 1, kDescription, kConnect };

struct Property {
  const wchar_t* name;
  DISPID id;
};
constexpr Property kProperties[] = {{L"ProgId", kProgId}, {L"Description", kDescription}, {L"Connect", kConnect}};

}  // namespace

AddInInstance::AddInInstance(std::string progId, std::string description)
    : progId_(std::move(progId)), description_(std::move(description)) {}

HRESULT AddInInstance::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDispatch) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT AddInInstance::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT AddInInstance::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return DISP_E_BADINDEX;
}

HRESULT AddInInstance::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids || count == 0) return E_POINTER;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  for (const Property& p : kProperties) {
    if (names[0] && CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, names[0], -1, p.name, -1) == CSTR_EQUAL)
      ids[0] = p.id;
  }
  // Names after the first would name arguments, which these properties lack, so asking for any
  // fails even when ids[0] was found.
  return ids[0] == DISPID_UNKNOWN || count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
}

HRESULT AddInInstance::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                              EXCEPINFO*, UINT*) {
  if (id != kProgId && id != kDescription && id != kConnect) return DISP_E_MEMBERNOTFOUND;
  if (!(flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD))) return DISP_E_MEMBERNOTFOUND;
  if (params && params->cArgs != 0) return DISP_E_BADPARAMCOUNT;
  if (!result) return S_OK;
  // An out parameter may hold garbage, so it is initialised rather than cleared.
  VariantInit(result);
  if (id == kConnect) {
    result->vt = VT_BOOL;
    result->boolVal = connected_ ? VARIANT_TRUE : VARIANT_FALSE;
  } else {
    result->vt = VT_BSTR;
    // Detach leaves the string to the caller, who frees it with VariantClear.
    result->bstrVal = Bstr::FromAnsi(id == kProgId ? progId_ : description_).Detach();
  }
  return S_OK;
}

}  // namespace pravel::standin
