#pragma once
// What a test asks of a COM call and of an object: the failure a call ends
// in, and the object's identity.
#include <unknwn.h>

#include "shared/win/com_error.h"

namespace pravel::test {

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
