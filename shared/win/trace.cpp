#include "win/trace.h"

#include <cstdio>
#include <exception>

#include "win/com_error.h"

namespace pravel {
namespace {

// Built in a fixed buffer: a trace of running out of memory must not need any.
void Write(const char* where, const char* code, const char* message) noexcept {
  char ansi[1024];
  std::snprintf(ansi, sizeof ansi, "Pravel: %s failed (%s): %s\n", where, code, message);
  wchar_t wide[1024];
  if (!MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide, static_cast<int>(sizeof wide / sizeof wide[0]))) {
    OutputDebugStringA(ansi);
    return;
  }
  OutputDebugStringW(wide);
}

}  // namespace

void TraceFailure(const char* where, HRESULT hr, const char* message) noexcept {
  char code[32];
  std::snprintf(code, sizeof code, "HRESULT 0x%08lX", static_cast<unsigned long>(hr));
  Write(where, code, message);
}

void TraceWin32Failure(const char* where, DWORD error, const char* message) noexcept {
  char code[32];
  std::snprintf(code, sizeof code, "error %lu", static_cast<unsigned long>(error));
  Write(where, code, message);
}

const char* CaughtMessage() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception that is not a std::exception";
  }
}

HRESULT CaughtHresult() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    return HresultOf(e);
  } catch (...) {
    return E_UNEXPECTED;
  }
}

HRESULT TraceCaught(const char* where) noexcept {
  const HRESULT hr = CaughtHresult();
  TraceFailure(where, hr, CaughtMessage());
  return hr;
}

}  // namespace pravel
