#pragma once
// The boundary of a COM method called from outside: a failure becomes the
// method's HRESULT (its own COM error code, else E_UNEXPECTED), and the
// thread's error information tells the caller what went wrong and where.
#include <objbase.h>

#include <exception>

#include "win/com_error.h"

namespace pravel {

// Sets the thread's error information for `failure` (its message as the
// description, `source` and `iid` as given) and returns the HRESULT.
HRESULT ReturnFailure(const std::exception& failure, REFIID iid, const wchar_t* source);

// Runs `body`; every failure it raises comes back as ReturnFailure gives it.
template <class Body>
HRESULT Guarded(REFIID iid, const wchar_t* source, Body&& body) noexcept {
  try {
    body();
    return S_OK;
  } catch (const std::exception& failure) {
    return ReturnFailure(failure, iid, source);
  } catch (...) {
    return ReturnFailure(ComError(E_UNEXPECTED), iid, source);
  }
}

}  // namespace pravel
