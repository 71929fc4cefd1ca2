#pragma once
// Where a failure inside stops. Every method that a caller outside calls
// (COM, the window manager, a DLL's export) and that can raise runs its body
// through AtBoundary: nothing raised crosses it, what it caught is traced
// once, and the caller gets the result its contract names. The contracts
// below are the callers' kinds:
//
//   contract         result of a failure
//   ComMethod        its HRESULT: a COM failure's own code, E_OUTOFMEMORY for
//                    std::bad_alloc, E_UNEXPECTED for anything else
//   AddInMethod      the same, with the thread's error information set
//   SinkEvent        S_OK: the source of an event learns nothing
//   ObjectCreation   E_OUTOFMEMORY for std::bad_alloc; E_UNEXPECTED, and any
//                    other std::exception shown to the user
//   Registration     E_FAIL, or E_OUTOFMEMORY when memory ran out
//   DialogProcedure  the dialog ends with -1; TRUE (handled)
//   ShownToTheUser   a std::exception shown to the user; nothing returned
//   Swallowed        nothing returned
//   Win32Export      0 (null, nothing) and the Win32 error for GetLastError
//
// A body that returns nothing succeeds with S_OK (or with nothing); one that
// returns a value hands it on.
#include <windows.h>

#include <exception>
#include <type_traits>

#include "shared/win/trace.h"

namespace pravel {

template <class Contract, class Body>
typename Contract::Result AtBoundary(const char* where, const Contract& contract, Body&& body) noexcept {
  try {
    if constexpr (std::is_void_v<decltype(body())>) {
      body();
      return typename Contract::Result();
    } else {
      return body();
    }
  } catch (...) {
    const Caught caught = Caught::Current();
    if constexpr (requires { contract.Win32Error(caught); })
      TraceWin32Failure(where, contract.Win32Error(caught), caught.message);
    else
      TraceFailure(where, caught.hr, caught.message);
    return contract.Failed(caught);
  }
}

namespace boundary {

// Runs what a boundary tells beyond its result (a box, error information):
// a courtesy, whose own failure changes nothing for the caller.
template <class Tell>
void Courteously(Tell&& tell) noexcept {
  try {
    tell();
  } catch (...) {
  }
}

struct ComMethod {
  using Result = HRESULT;
  HRESULT Failed(const Caught& caught) const noexcept { return caught.hr; }
};

// An IDTExtensibility2 method: the error information has the message as its
// description (the system's text for the HRESULT when there is none), and
// `source` and `iid` as given.
struct AddInMethod {
  using Result = HRESULT;
  const IID& iid;
  const wchar_t* source;
  HRESULT Failed(const Caught& caught) const noexcept;
};

struct SinkEvent {
  using Result = HRESULT;
  HRESULT Failed(const Caught&) const noexcept { return S_OK; }
};

// IClassFactory::CreateInstance; `show(exception)` shows the user what failed.
template <class Show>
struct ObjectCreation {
  using Result = HRESULT;
  Show show;
  HRESULT Failed(const Caught& caught) const noexcept {
    if (caught.OutOfMemory()) return E_OUTOFMEMORY;
    if (caught.exception) Courteously([&] { show(*caught.exception); });
    return E_UNEXPECTED;
  }
};

// DllRegisterServer, DllUnregisterServer.
struct Registration {
  using Result = HRESULT;
  // What either export returns for a failure `hr`, raised or not.
  static HRESULT For(HRESULT hr) noexcept { return hr == E_OUTOFMEMORY ? E_OUTOFMEMORY : E_FAIL; }
  HRESULT Failed(const Caught& caught) const noexcept { return For(caught.hr); }
};

struct DialogProcedure {
  using Result = INT_PTR;
  HWND dialog;
  INT_PTR Failed(const Caught&) const noexcept {
    EndDialog(dialog, -1);
    return TRUE;
  }
};

// A handler whose failure the user sees, as the platform shows a failed
// event handler's: `show(exception)`; one that is not a std::exception is
// only traced.
template <class Show>
struct ShownToTheUser {
  using Result = void;
  Show show;
  void Failed(const Caught& caught) const noexcept {
    if (caught.exception) Courteously([&] { show(*caught.exception); });
  }
};

// A callback with nothing to tell its caller.
struct Swallowed {
  using Result = void;
  void Failed(const Caught&) const noexcept {}
};

// An export of a plain Win32 library, returning R. The error is
// ERROR_NOT_ENOUGH_MEMORY for std::bad_alloc, what `errorOf` gives for the
// library's own failures (0 for one it does not know), else
// ERROR_INTERNAL_ERROR. It is left for GetLastError after every clean-up.
template <class R>
struct Win32Export {
  using Result = R;
  DWORD (*errorOf)(const std::exception&) = nullptr;

  DWORD Win32Error(const Caught& caught) const noexcept {
    if (caught.OutOfMemory()) return ERROR_NOT_ENOUGH_MEMORY;
    if (caught.exception && errorOf)
      if (const DWORD error = errorOf(*caught.exception)) return error;
    return ERROR_INTERNAL_ERROR;
  }
  R Failed(const Caught& caught) const noexcept {
    SetLastError(Win32Error(caught));
    return R();
  }
};

}  // namespace boundary
}  // namespace pravel
