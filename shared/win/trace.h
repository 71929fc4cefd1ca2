#pragma once
// One line on the debug output (OutputDebugString) for each failure that a
// boundary swallows (an export, a callback from Outlook, the class factory):
// where, the HRESULT or Win32 error, and the message (UTF-8 or ANSI). Nothing
// else changes for the caller. Under Wine the lines show with
// WINEDEBUG=+debugstr; on Windows in a debug-output viewer.
#include <windows.h>

#include <exception>

namespace pravel {

void TraceFailure(const char* where, HRESULT hr, const char* message) noexcept;
void TraceWin32Failure(const char* where, DWORD error, const char* message) noexcept;
// Something a boundary made good without failing, that whoever reads the
// trace should still know of.
void TraceNotice(const char* where, const char* message) noexcept;

// The exception being handled, as a catch block reads it; valid while that
// block runs.
struct Caught {
  // What a COM boundary gives for it (HresultOf); E_UNEXPECTED for an
  // exception that is not a std::exception.
  HRESULT hr;
  // Its message, or a text that says it is not a std::exception.
  const char* message;
  // Null for an exception that is not a std::exception.
  const std::exception* exception;

  // Inside a catch block: the exception it handles. Needs no memory.
  static Caught Current() noexcept;
  // A std::bad_alloc: memory ran out.
  bool OutOfMemory() const noexcept;
};

// Inside a catch block: traces the exception being handled and returns the
// HRESULT a COM boundary gives for it (E_OUTOFMEMORY for std::bad_alloc).
HRESULT TraceCaught(const char* where) noexcept;

}  // namespace pravel
