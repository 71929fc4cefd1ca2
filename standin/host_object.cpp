/*
 * Carries calls on a window object from COM to the derived class. Invoke checks the named
 * arguments and the member, logs the call through HostState::Enter, which may answer with a
 * planned failure, and only then runs Call. A call refused before Enter is not logged. The
 * connection points made by AddEvents are given the object's own reference counter, so References
 * covers both.
 */
#include "standin/host_object.h"

#include <olectl.h>

#include "shared/win/utf8.h"

namespace pravel::standin {
namespace {

// What Outlook answers for a member of a window that is closed or a control
// that is deleted.
constexpr HRESULT kObjectGone = E_FAIL;

}  // namespace

HostObject::HostObject(HostState& host, std::string kind, std::vector<Member> members)
    : host_(host), kind_(std::move(kind)), members_(std::move(members)) {}

HRESULT HostObject::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // Both base interfaces derive from IUnknown, so the cast goes through IDispatch: COM identity
  // needs the same IUnknown pointer each time.
  if (iid == IID_IUnknown || iid == IID_IDispatch) {
    *object = static_cast<IDispatch*>(this);
  } else if (iid == IID_IConnectionPointContainer && !points_.empty()) {
    *object = static_cast<IConnectionPointContainer*>(this);
  } else {
    *object = OtherInterface(iid);
  }
  if (!*object) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG HostObject::AddRef() { return references_.AddRef(); }
ULONG HostObject::Release() { return references_.Release(); }

HRESULT HostObject::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT HostObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return DISP_E_BADINDEX;
}

HRESULT HostObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  return FindMember(members_, [this](DISPID id) { return Offers(id); }, names, count, ids);
}

HRESULT HostObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                           UINT*) {
  static DISPPARAMS none{};
  const DISPPARAMS& p = params ? *params : none;
  // The only named argument is the value of a property put.
  const bool put = IsPropertyPut(flags) && p.cNamedArgs == 1 && p.rgdispidNamedArgs &&
                   p.rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
  // A property put passes its value under the name DISPID_PROPERTYPUT; other named arguments are
  // refused.
  if (p.cNamedArgs > 0 && !put) return DISP_E_NONAMEDARGS;
  const Member* member = nullptr;
  for (const Member& m : members_) {
    if (m.id == id && Offers(id)) member = &m;
  }
  if (!member) return DISP_E_MEMBERNOTFOUND;
  // Done before the steps that can still fail, so the caller then finds an empty result.
  if (result) VariantInit(result);
  // Logging comes before the retired check: a call on a closed window still shows in the log, and
  // a planned failure wins over kObjectGone.
  if (HRESULT hr = host_.Enter(kind_ + "." + WideToUtf8(member->name)); FAILED(hr)) return hr;
  if (retired_) return kObjectGone;
  return Call(id, flags, p, result);
}

HRESULT HostObject::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (points) *points = nullptr;
  return E_NOTIMPL;
}

HRESULT HostObject::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  for (const auto& p : points_) {
    IID events;
    p->GetConnectionInterface(&events);
    if (events != iid) continue;
    *point = p.get();
    p->AddRef();
    return S_OK;
  }
  return CONNECT_E_NOCONNECTION;
}

ConnectionPoint& HostObject::AddEvents(const IID& events) {
  // Each point is allocated separately, so the reference returned stays valid when the vector
  // grows.
  points_.push_back(std::make_unique<ConnectionPoint>(*this, references_, events));
  return *points_.back();
}

}  // namespace pravel::standin
