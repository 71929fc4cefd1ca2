// The boundary: each kind of failure a body raises, and what each kind of
// caller gets for it, traced in one line.
#include "shared/win/boundary.h"

#include <gtest/gtest.h>
#include <oleauto.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/win/bstr.h"
#include "shared/win/com_error.h"
#include "shared/win/com_ptr.h"
#include "tests/support/debug_output.h"

namespace pravel {
namespace {

// A failure of a library's own, which its exports tell by a Win32 error.
struct DiskFull : std::runtime_error {
  DiskFull() : std::runtime_error("disk full") {}
};

// Zero means that the library has no error of its own for this exception and leaves the choice to
// the boundary.
DWORD LibraryError(const std::exception& e) { return dynamic_cast<const DiskFull*>(&e) ? ERROR_DISK_FULL : 0; }

// One kind of failure with the words expected for it. The raising function takes and captures
// nothing, so the same pointer can be handed to every kind of caller.
struct Raised {
  const char* what;
  void (*raise)();
  // How the trace gives it, after "Pravel: here failed (".
  const char* code;
  // The exception's own text, except in the last row, where there is none and the boundary
  // supplies the wording.
  const char* message;
  bool standard;  // a std::exception
};

// The kinds, in the order of every row's results below.
const Raised kRaised[] = {
    {"a COM failure", [] { throw ComError(E_ACCESSDENIED, "refused"); }, "HRESULT 0x80070005", "refused", true},
    {"out of memory", [] { throw std::bad_alloc(); }, "HRESULT 0x8007000E", "std::bad_alloc", true},
    {"another exception", [] { throw std::runtime_error("broken"); }, "HRESULT 0x8000FFFF", "broken", true},
    {"a library's own failure", [] { throw DiskFull(); }, "HRESULT 0x8000FFFF", "disk full", true},
    {"not a std::exception", [] { throw 42; }, "HRESULT 0x8000FFFF", "an exception that is not a std::exception",
     false},
};
// Sizes the result arrays below. A row with too few entries would be filled up with zeros, which
// read as S_OK, so a new kind needs an entry in each row.
constexpr size_t kKinds = std::size(kRaised);

// For E_ACCESSDENIED and "refused" this gives "Pravel: here failed (HRESULT 0x80070005): refused"
// and a line break. The code comes in as text because Win32 exports trace an error number instead
// of an HRESULT.
std::string Line(const std::string& code, const char* message) {
  return "Pravel: here failed (" + code + "): " + message + "\n";
}

// Global because Show is handed over as a plain function without state. The tests that compare it
// clear it before each case.
std::vector<std::string> Shown;
void Show(const std::exception& e) { Shown.push_back(e.what()); }

TEST(Boundary, EachComCallerGetsItsResultForEachFailure) {
  struct Row {
    const char* caller;
    std::function<HRESULT(void (*)())> run;
    HRESULT results[kKinds];
    // Whether the user is shown the failure.
    bool shown[kKinds];
  };
  // Read across the rows for one kind: E_ACCESSDENIED passes through a COM method, turns into
  // E_UNEXPECTED at a class factory and E_FAIL at registration, and is hidden behind S_OK by an
  // event sink. Out of memory keeps its own code everywhere but in the sink. The factory shows
  // neither that nor an exception without a message.
  const Row rows[] = {
      {"a COM method",
       [](auto raise) { return AtBoundary("here", boundary::ComMethod{}, raise); },
       {E_ACCESSDENIED, E_OUTOFMEMORY, E_UNEXPECTED, E_UNEXPECTED, E_UNEXPECTED},
       {}},
      {"an add-in method",
       [](auto raise) {
         return AtBoundary("here", boundary::AddInMethod{IID_IDispatch, L"Here.There"}, raise);
       },
       {E_ACCESSDENIED, E_OUTOFMEMORY, E_UNEXPECTED, E_UNEXPECTED, E_UNEXPECTED},
       {}},
      {"an event sink",
       [](auto raise) { return AtBoundary("here", boundary::SinkEvent{}, raise); },
       {S_OK, S_OK, S_OK, S_OK, S_OK},
       {}},
      {"a class factory",
       [](auto raise) { return AtBoundary("here", boundary::ObjectCreation{&Show}, raise); },
       {E_UNEXPECTED, E_OUTOFMEMORY, E_UNEXPECTED, E_UNEXPECTED, E_UNEXPECTED},
       {true, false, true, true, false}},
      {"a registration export",
       [](auto raise) { return AtBoundary("here", boundary::Registration{}, raise); },
       {E_FAIL, E_OUTOFMEMORY, E_FAIL, E_FAIL, E_FAIL},
       {}},
  };
  for (const Row& row : rows) {
    for (size_t k = 0; k < kKinds; ++k) {
      const Raised& r = kRaised[k];
      Shown.clear();
      test::DebugOutput trace;
      EXPECT_EQ(row.run(r.raise), row.results[k]) << row.caller << ", " << r.what;
      // Comparing the whole list requires exactly one line, so a failure traced twice would fail
      // too.
      EXPECT_EQ(trace.Lines(), std::vector<std::string>{Line(r.code, r.message)}) << row.caller << ", " << r.what;
      EXPECT_EQ(Shown, row.shown[k] ? std::vector<std::string>{r.message} : std::vector<std::string>{})
          << row.caller << ", " << r.what;
    }
  }
}

TEST(Boundary, AnAddInMethodTellsTheFailureInTheThreadsErrorInformation) {
  for (const Raised& r : kRaised) {
    // Removes what the previous case may have left. If the boundary then set nothing, GetErrorInfo
    // would answer S_FALSE instead of passing on a stale description.
    SetErrorInfo(0, nullptr);
    AtBoundary("here", boundary::AddInMethod{IID_IDispatch, L"Here.There"}, r.raise);
    ComPtr<IErrorInfo> info;
    ASSERT_EQ(GetErrorInfo(0, info.Put()), S_OK) << r.what;
    Bstr source, description;
    GUID iid{};
    info->GetSource(source.Put());
    info->GetDescription(description.Put());
    info->GetGUID(&iid);
    EXPECT_EQ(source.View(), L"Here.There") << r.what;
    EXPECT_EQ(iid, IID_IDispatch) << r.what;
    // Without a message of its own, the system's text for E_UNEXPECTED.
    const std::string expected = r.standard ? r.message : ComError(E_UNEXPECTED).what();
    EXPECT_EQ(description.ToAnsi(), expected) << r.what;
  }
}

TEST(Boundary, AWin32ExportGivesZeroAndTheErrorForEachFailure) {
  // In the order of kRaised. Only the library's own failure gets its own error, through
  // LibraryError; a COM failure's HRESULT is not carried over.
  const DWORD errors[kKinds] = {ERROR_INTERNAL_ERROR, ERROR_NOT_ENOUGH_MEMORY, ERROR_INTERNAL_ERROR, ERROR_DISK_FULL,
                                ERROR_INTERNAL_ERROR};
  for (size_t k = 0; k < kKinds; ++k) {
    const Raised& r = kRaised[k];
    test::DebugOutput trace;
    // Cleared first, so the error read below cannot be one left from the previous case.
    SetLastError(0);
    EXPECT_EQ(AtBoundary("here", boundary::Win32Export<int>{&LibraryError},
                         [&]() -> int {
                           r.raise();
                           // Not reached, since each of the functions throws. It differs from the
                           // expected 0, so a failure that went unnoticed would show.
                           return 1;
                         }),
              0)
        << r.what;
    EXPECT_EQ(GetLastError(), errors[k]) << r.what;
    // The trace names the same error that the caller gets: "error 112" for the full disk.
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{Line("error " + std::to_string(errors[k]), r.message)}) << r.what;
  }
  // Without errors of the library's own, its failures are internal errors.
  SetLastError(0);
  // The failure value follows the return type, null here where the int export gave 0. With no
  // translating function, DiskFull is not recognised as a full disk.
  EXPECT_EQ(AtBoundary("here", boundary::Win32Export<const char*>{}, []() -> const char* { throw DiskFull(); }),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNAL_ERROR));
}

TEST(Boundary, AWindowsHandlerShowsTheUserWhatFailedOrOnlyTracesIt) {
  for (const Raised& r : kRaised) {
    Shown.clear();
    test::DebugOutput trace;
    AtBoundary("here", boundary::ShownToTheUser{&Show}, r.raise);
    AtBoundary("here", boundary::Swallowed{}, r.raise);
    // Only std::exceptions have something to show.
    EXPECT_EQ(Shown, r.standard ? std::vector<std::string>{r.message} : std::vector<std::string>{}) << r.what;
    // One line from each of the two calls: showing a failure does not replace tracing it.
    EXPECT_EQ(trace.Lines(), std::vector<std::string>(2, Line(r.code, r.message))) << r.what;
  }
}

// An empty dialog, which its procedure ends with OK as its window is made,
// unless it raises first.
struct alignas(4) EmptyDialog {
  DLGTEMPLATE head;
  // These three words must follow the header directly. Zero in each means no menu, the standard
  // dialog class and an empty title. The style asks for no font, so no font data follows.
  WORD menu, windowClass, title;
};

// Read by the dialog procedure; null lets the dialog end normally.
void (*g_raise)() = nullptr;

INT_PTR CALLBACK RaisingProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  return AtBoundary("here", boundary::DialogProcedure{dialog}, [&]() -> INT_PTR {
    // Other messages can arrive before and after this one. They get the default handling, so the
    // failure is raised only once per dialog.
    if (message != WM_INITDIALOG) return FALSE;
    if (g_raise) g_raise();
    EndDialog(dialog, IDOK);
    return TRUE;
  });
}

TEST(Boundary, ADialogWhoseProcedureFailedEndsWithMinusOne) {
  EmptyDialog dialog{};
  dialog.head.style = WS_POPUP | DS_MODALFRAME;
  g_raise = nullptr;
  // DialogBoxIndirectParam also returns -1 when it cannot make the dialog. This run without a
  // failure proves the template good, so that -1 below points to the procedure.
  EXPECT_EQ(DialogBoxIndirectParamA(GetModuleHandleA(nullptr), &dialog.head, nullptr, &RaisingProc, 0), IDOK);
  for (const Raised& r : kRaised) {
    g_raise = r.raise;
    test::DebugOutput trace;
    EXPECT_EQ(DialogBoxIndirectParamA(GetModuleHandleA(nullptr), &dialog.head, nullptr, &RaisingProc, 0), -1) << r.what;
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{Line(r.code, r.message)}) << r.what;
  }
}

TEST(Boundary, ABodyThatSucceedsGivesItsOwnResultUntraced) {
  test::DebugOutput trace;
  // A body without a result counts as S_OK, while one that returns an HRESULT has it passed on
  // unchanged. That holds for E_NOINTERFACE below too: an error code that is returned, not thrown,
  // is neither traced nor replaced.
  EXPECT_EQ(AtBoundary("here", boundary::ComMethod{}, [] {}), S_OK);
  EXPECT_EQ(AtBoundary("here", boundary::ComMethod{}, [] { return S_FALSE; }), S_FALSE);
  EXPECT_EQ(AtBoundary("here", boundary::Registration{}, [] {}), S_OK);
  EXPECT_EQ(AtBoundary("here", boundary::ObjectCreation{&Show}, [] { return E_NOINTERFACE; }), E_NOINTERFACE);
  EXPECT_EQ(AtBoundary("here", boundary::Win32Export<int>{}, [] { return 7; }), 7);
  // The trace was opened before the first call, so this one check covers all five.
  EXPECT_EQ(trace.Lines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace pravel
