#include "tests/support/debug_output.h"

#include <mutex>

namespace pravel::test {
namespace {

// OutputDebugString raises this exception with the text, for a debugger to
// take; a vectored handler sees it first and lets it go on.
constexpr DWORD kPrintException = 0x40010006;  // DBG_PRINTEXCEPTION_C

std::mutex g_lock;
std::vector<std::string> g_lines;

LONG CALLBACK Catch(EXCEPTION_POINTERS* e) {
  const EXCEPTION_RECORD& r = *e->ExceptionRecord;
  if (r.ExceptionCode == kPrintException && r.NumberParameters >= 2) {
    const auto* text = reinterpret_cast<const char*>(r.ExceptionInformation[1]);
    std::string line(text, r.ExceptionInformation[0] ? r.ExceptionInformation[0] - 1 : 0);
    std::lock_guard guard(g_lock);
    g_lines.push_back(std::move(line));
  }
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

DebugOutput::DebugOutput() {
  {
    std::lock_guard guard(g_lock);
    g_lines.clear();
  }
  handler_ = AddVectoredExceptionHandler(1, &Catch);
}

DebugOutput::~DebugOutput() { RemoveVectoredExceptionHandler(handler_); }

std::vector<std::string> DebugOutput::Lines() const {
  std::lock_guard guard(g_lock);
  return g_lines;
}

}  // namespace pravel::test
