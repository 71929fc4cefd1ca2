#pragma once
// A connection point as Outlook's and Office's objects offer one for each
// event interface: sinks advise with an IDispatch and get a cookie, events
// reach each of them through IDispatch::Invoke. Its references count towards
// its container's, so a reference the add-in keeps on the point shows there.
#include <ocidl.h>

#include <span>
#include <vector>

#include "shared/win/com_ptr.h"
#include "standin/reference_count.h"

namespace pravel::standin {

class ConnectionPoint final : public IConnectionPoint {
 public:
  ConnectionPoint(IConnectionPointContainer& container, ReferenceCount& references, const IID& events);
  ConnectionPoint(const ConnectionPoint&) = delete;
  ConnectionPoint& operator=(const ConnectionPoint&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
  HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) override;
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) override;

  // Raises an event on every sink advised when it starts, in the order they
  // advised; `argumentsLastFirst` as DISPPARAMS holds them. S_OK when every
  // sink answered S_OK, else the first other answer.
  HRESULT Fire(DISPID id, std::span<VARIANT> argumentsLastFirst);

  // The sinks advised now, in the order they advised.
  std::vector<ComPtr<IDispatch>> Sinks() const;
  size_t Connections() const { return connections_.size(); }
  int AdviseCalls() const { return adviseCalls_; }
  int UnadviseCalls() const { return unadviseCalls_; }

  // Fault injection: while set to a failure, every Advise (or Unadvise) fails
  // with it and changes nothing; S_OK ends it.
  void FailAdvise(HRESULT hr) { adviseFailure_ = hr; }
  void FailUnadvise(HRESULT hr) { unadviseFailure_ = hr; }

 private:
  struct Connection {
    DWORD cookie;
    ComPtr<IDispatch> sink;
  };

  IConnectionPointContainer& container_;
  ReferenceCount& references_;
  IID events_;
  std::vector<Connection> connections_;
  DWORD nextCookie_ = 1;
  int adviseCalls_ = 0;
  int unadviseCalls_ = 0;
  HRESULT adviseFailure_ = S_OK;
  HRESULT unadviseFailure_ = S_OK;
};

}  // namespace pravel::standin
