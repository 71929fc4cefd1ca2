#pragma once
// One line on the debug output (OutputDebugString) for each failure that a
// boundary swallows (an export, a callback from Outlook, the class factory):
// where, the HRESULT or Win32 error, and the message (UTF-8 or ANSI). Nothing
// else changes for the caller. Under Wine the lines show with
// WINEDEBUG=+debugstr; on Windows in a debug-output viewer.
#include <windows.h>

namespace pravel {

void TraceFailure(const char* where, HRESULT hr, const char* message) noexcept;
void TraceWin32Failure(const char* where, DWORD error, const char* message) noexcept;
// Something a boundary made good without failing, that whoever reads the
// trace should still know of.
void TraceNotice(const char* where, const char* message) noexcept;

// Inside a catch block: traces the exception being handled and returns the
// HRESULT a COM boundary gives for it (E_OUTOFMEMORY for std::bad_alloc).
HRESULT TraceCaught(const char* where) noexcept;

// The HRESULT for the exception being handled, and its message, without a trace.
HRESULT CaughtHresult() noexcept;
const char* CaughtMessage() noexcept;

}  // namespace pravel
