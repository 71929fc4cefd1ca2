#include "win/trace.h"

#include <cstdio>
#include <exception>

#include "win/com_error.h"

namespace pravel {
namespace {

// Built in a fixed buffer: a trace of running out of memory must not need any.
// The product's texts are ANSI, so the ANSI call loses nothing; and Wine
// shows only that one on its debugstr channel (a wide string goes to its seh
// channel, among every exception it dispatches).
void Write(const char* where, const char* code, const char* message) noexcept {
  char line[1024];
  std::snprintf(line, sizeof line, "Pravel: %s failed (%s): %s\n", where, code, message);
  OutputDebugStringA(line);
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
