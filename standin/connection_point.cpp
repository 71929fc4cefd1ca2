/*
 * Keeps the list of event sinks for one event interface and calls them when an event fires. Advise
 * adds a sink under a new cookie, Unadvise removes it by that cookie, and Fire works on a copy of
 * the list. Both count every attempt, failed ones included, and can be made to fail on purpose
 * before they change the list.
 */
#include "standin/connection_point.h"

#include <olectl.h>

#include <algorithm>

#include "shared/win/com_owners.h"
#include "shared/win/variant.h"

namespace pravel::standin {

// Holds the container and its reference count by reference, so both must outlive the point. AddRef
// and Release only pass on to that count and never delete the point.
ConnectionPoint::ConnectionPoint(IConnectionPointContainer& container, ReferenceCount& references,
                                 const IID& events)
    : container_(container), references_(references), events_(events) {}

HRESULT ConnectionPoint::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IConnectionPoint) {
    *object = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG ConnectionPoint::AddRef() { return references_.AddRef(); }
ULONG ConnectionPoint::Release() { return references_.Release(); }

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = events_;
  return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (!container) return E_POINTER;
  *container = &container_;
  container_.AddRef();
  return S_OK;
}

// A null cookie pointer is reported ahead of an injected failure. The cookie is set to 0 first and
// real ones start at 1, so 0 after a failed call matches no connection.
HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  ++adviseCalls_;
  if (!cookie) return E_POINTER;
  *cookie = 0;
  if (FAILED(adviseFailure_)) return adviseFailure_;
  // As Outlook does: the sink must answer the event interface.
  auto dispatch = ComPtr<IDispatch>::Query(sink, events_);
  if (!dispatch) return CONNECT_E_CANNOTCONNECT;
  *cookie = nextCookie_++;
  connections_.push_back({*cookie, std::move(dispatch)});
  return S_OK;
}

// An unknown cookie, or one already used to unadvise, gives CONNECT_E_NOCONNECTION, since numbers
// are handed out in rising order and not reused on removal.
HRESULT ConnectionPoint::Unadvise(DWORD cookie) {
  ++unadviseCalls_;
  if (FAILED(unadviseFailure_)) return unadviseFailure_;
  auto it = std::find_if(connections_.begin(), connections_.end(),
                         [cookie](const Connection& c) { return c.cookie == cookie; });
  if (it == connections_.end()) return CONNECT_E_NOCONNECTION;
  // The sink's release may run the sink's own code; it is off the list first.
  ComPtr<IDispatch> sink = std::move(it->sink);
  connections_.erase(it);
  return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** connections) {
  if (connections) *connections = nullptr;
  return E_NOTIMPL;
}

// The copied list holds its own references, so a sink that is unadvised during the event stays
// alive and is still called this time; one advised meanwhile waits for the next event.
HRESULT ConnectionPoint::Fire(DISPID id, std::span<VARIANT> argumentsLastFirst) {
  // A sink may unadvise while it handles the event.
  const std::vector<ComPtr<IDispatch>> sinks = Sinks();
  DISPPARAMS params{argumentsLastFirst.empty() ? nullptr : argumentsLastFirst.data(), nullptr,
                    static_cast<UINT>(argumentsLastFirst.size()), 0};
  HRESULT first = S_OK;
  // Each sink gets the same params, so a by-reference argument changed by one sink reaches the
  // next with the new value. A failing sink does not stop the rest.
  for (const ComPtr<IDispatch>& sink : sinks) {
    Variant result;
    ExcepInfo exception;
    UINT argumentError = 0;
    const HRESULT hr = sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result.Put(),
                                    exception.Put(), &argumentError);
    // Compares with S_OK rather than using FAILED, so a success code such as S_FALSE is reported
    // too.
    if (hr != S_OK && first == S_OK) first = hr;
  }
  return first;
}

std::vector<ComPtr<IDispatch>> ConnectionPoint::Sinks() const {
  std::vector<ComPtr<IDispatch>> sinks;
  for (const Connection& c : connections_) sinks.push_back(c.sink);
  return sinks;
}

}  // namespace pravel::standin
