/*
 * Gives mail items their IDispatch and their lifetime. Unlike HostObject, an item deletes itself
 * when its last reference goes. Invoke refuses named arguments and members not offered, then runs
 * the derived class's Call while holding a reference of its own.
 */
#include "standin/item_dispatch.h"

#include <windows.h>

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
  // `left` is a local copy because refs_ is gone once the object is deleted.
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
  return FindMember(members_, [this](DISPID id) { return Offers(id); }, names, count, ids);
}

HRESULT ItemDispatch::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO*, UINT*) {
  static DISPPARAMS none{};
  const DISPPARAMS& p = params ? *params : none;
  // This also refuses an ordinary property put, whose value arrives as a named argument.
  if (p.cNamedArgs > 0) return DISP_E_NONAMEDARGS;
  if (!HasMember(members_, [this](DISPID m) { return Offers(m); }, id)) return DISP_E_MEMBERNOTFOUND;
  if (result) VariantInit(result);
  // The object must outlive its own member call (Delete may drop the last outside reference).
  AddRef();
  HRESULT hr = Call(id, flags, p, result);
  // This may delete the object, so the result waits in a local and no member is touched
  // afterwards.
  Release();
  return hr;
}

}  // namespace pravel::standin
