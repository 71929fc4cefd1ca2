// The trace of a swallowed failure, and the HRESULT a COM boundary gives for it.
#include "shared/win/trace.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "shared/win/com_error.h"
#include "tests/support/debug_output.h"

namespace pravel {
namespace {

TEST(Trace, OneLineSaysWhereTheHresultAndTheMessage) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, as none of the lambdas captures anything.
    void (*raise)();
    HRESULT hr;
    const char* line;
  };
  const Case cases[] = {
      {"out of memory", [] { throw std::bad_alloc(); }, E_OUTOFMEMORY,
       "Pravel: the test failed (HRESULT 0x8007000E): std::bad_alloc\n"},
      {"a COM failure", [] { throw ComError(E_ACCESSDENIED, "refused"); }, E_ACCESSDENIED,
       "Pravel: the test failed (HRESULT 0x80070005): refused\n"},
      {"another exception", [] { throw std::runtime_error("broken"); }, E_UNEXPECTED,
       "Pravel: the test failed (HRESULT 0x8000FFFF): broken\n"},
      {"not an exception of ours", [] { throw 42; }, E_UNEXPECTED,
       "Pravel: the test failed (HRESULT 0x8000FFFF): an exception that is not a std::exception\n"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, set up before the throw, so that Lines holds this case's line
    // alone.
    test::DebugOutput trace;
    HRESULT hr = S_OK;
    try {
      c.raise();
    } catch (...) {
      // TraceCaught is not handed the exception. It has to find the one being handled, so it must
      // be called from inside a catch block.
      hr = TraceCaught("the test");
    }
    EXPECT_EQ(hr, c.hr) << c.what;
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{c.line}) << c.what;
  }
}

TEST(Trace, AWin32ErrorIsGivenInDecimal) {
  test::DebugOutput trace;
  // ERROR_DISK_FULL is 112 and appears as that, unlike the HRESULTs above, which are written as
  // eight hex digits.
  TraceWin32Failure("CreateMergedArchive", ERROR_DISK_FULL, "cannot write");
  EXPECT_EQ(trace.Lines(), std::vector<std::string>{"Pravel: CreateMergedArchive failed (error 112): cannot write\n"});
}

// Paths in messages are UTF-8; the debug output reads the ANSI code page.
TEST(Trace, UnicodeTextGoesOutInTheAnsiCodePage) {
  if (GetACP() != 1252) GTEST_SKIP() << "the expected bytes are code page 1252's";
  // The letter after "Zo" is two bytes in UTF-8, C3 AB, and one in code page 1252, EB. The five
  // Cyrillic letters have no place in that code page, so each becomes one question mark, although
  // each takes two bytes in UTF-8. A lone EB at the end starts a UTF-8 sequence that never
  // finishes, which is how the last message is known not to be UTF-8.
  const struct {
    const char* message;
    const char* line;
  } cases[] = {
      {"C:\\users\\Zo\xC3\xAB\\Temp", "Pravel: here failed (error 5): C:\\users\\Zo\xEB\\Temp\n"},
      {"\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82.doc", "Pravel: here failed (error 5): ?????.doc\n"},
      // ANSI text already, which is no UTF-8, goes as it is.
      {"Zo\xEB", "Pravel: here failed (error 5): Zo\xEB\n"},
  };
  for (const auto& c : cases) {
    test::DebugOutput trace;
    TraceWin32Failure("here", ERROR_ACCESS_DENIED, c.message);
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{c.line}) << c.message;
  }
}

}  // namespace
}  // namespace pravel
