#pragma once
// An outer object that aggregates one of ours: it is the identity and asks
// the inner object for everything else. It lives on the test's stack and
// counts its references for the test to read.
#include <unknwn.h>

#include "shared/win/com_ptr.h"

namespace pravel::test {

class Aggregator final : public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid != IID_IUnknown) return inner->QueryInterface(iid, object);
    *object = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }

  ComPtr<IUnknown> inner;
  ULONG references = 1;
};

}  // namespace pravel::test
