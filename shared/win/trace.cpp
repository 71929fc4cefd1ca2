#include "shared/win/trace.h"

#include <cstdio>
#include <iterator>
#include <exception>
#include <new>

#include "shared/win/com_error.h"

namespace pravel {
namespace {

// The debug output reads its lines in the ANSI code page. Paths in messages
// are UTF-8 (a user name in any script), while the system's own texts are
// ANSI already: a line that is valid UTF-8 goes out in the ANSI code page,
// with "?" for what it cannot spell, any other as it is.
void Emit(const char* line) noexcept {
  wchar_t wide[1024];
  char ansi[4 * std::size(wide)];
  const bool asIs = GetACP() == CP_UTF8 ||
                    !MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, line, -1, wide, std::size(wide)) ||
                    !WideCharToMultiByte(CP_ACP, 0, wide, -1, ansi, sizeof ansi, "?", nullptr);
  OutputDebugStringA(asIs ? line : ansi);
}

// Built in fixed buffers: a trace of running out of memory must not need any.
// Wine shows only the ANSI call on its debugstr channel (a wide string goes
// to its seh channel, among every exception it dispatches).
void Write(const char* where, const char* code, const char* message) noexcept {
  char line[1024];
  std::snprintf(line, sizeof line, "Pravel: %s failed (%s): %s\n", where, code, message);
  Emit(line);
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

void TraceNotice(const char* where, const char* message) noexcept {
  char line[1024];
  std::snprintf(line, sizeof line, "Pravel: %s: %s\n", where, message);
  Emit(line);
}

Caught Caught::Current() noexcept {
  // Rethrowing hands on the same exception object, which the outer catch
  // block keeps alive.
  try {
    throw;
  } catch (const std::exception& e) {
    return {HresultOf(e), e.what(), &e};
  } catch (...) {
    return {E_UNEXPECTED, "an exception that is not a std::exception", nullptr};
  }
}

bool Caught::OutOfMemory() const noexcept { return dynamic_cast<const std::bad_alloc*>(exception) != nullptr; }

HRESULT TraceCaught(const char* where) noexcept {
  const Caught caught = Caught::Current();
  TraceFailure(where, caught.hr, caught.message);
  return caught.hr;
}

}  // namespace pravel
