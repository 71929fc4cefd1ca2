// The DLL's class objects, object creation and unloading, as COM and Outlook
// call them.
#include <gtest/gtest.h>
#include <ocidl.h>

#include "PvOutlook_TLB.h"
#include "hostapi/AddInDesignerObjects_TLB.h"
#include "hostapi/Outlook_TLB.h"
#include "shared/settings.h"
#include "shared/win/com_ptr.h"
#include "tests/server/add_in_library.h"
#include "tests/support/aggregator.h"
#include "tests/support/at_once.h"
#include "tests/support/debug_output.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/registry_util.h"

namespace pravel::test {
namespace {

// Loads the add-in DLL straight from its file and drives class lookup, object creation,
// aggregation and unloading through its exports. The fixture resets the settings and loads the
// library for each test, and the tests take their factories mostly by way of Factory().
// CanUnloadNow doubles as the leak check: it is expected to say S_OK only once factory references,
// objects and locks are gone, so the tests release what they hold before the final question. The
// order of this table matters, because the aggregation test pairs it by index with a list of
// interface ids.
const CLSID* const kClasses[] = {&CLSID_Pravel, &CLSID_ToolsOptionsPage, &CLSID_RulesPage};

class Server : public testing::Test {
 protected:
  void SetUp() override {
    // Old settings go first, then the same two values that registration writes are put in place,
    // so no test depends on what an earlier one left.
    DeleteSettings();
    SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, "", "ZIP");
    SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, "note", "yes");
  }

  // A failed lookup is recorded without stopping the test, so the pointer returned may be null.
  // Used as a temporary, the reference lasts until the end of the full expression.
  ComPtr<IClassFactory> Factory(REFCLSID clsid) {
    ComPtr<IClassFactory> factory;
    EXPECT_EQ(dll.GetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(factory.Put())), S_OK);
    return factory;
  }

  AddInLibrary dll;
};

TEST_F(Server, AClassItDoesNotServeIsNotAvailable) {
  // The non-null start value proves that the export clears the pointer on failure; starting from
  // null would pass even if it were left untouched.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(dll.GetClassObject(IID_IDTExtensibility2, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
}

// The server is made on first use, not while the loader holds its lock:
// threads that ask at once, before anything else, get the same factory.
TEST_F(Server, ThreadsThatAskFirstAtOnceGetTheSameFactory) {
  constexpr int kThreads = 8;
  HRESULT results[kThreads];
  IClassFactory* factories[kThreads] = {};
  // Each thread writes only its own slot, so the arrays need no lock. The checks below rely on all
  // threads having finished when this returns.
  test::RunAtOnce(kThreads, [&](int i) {
    results[i] = dll.GetClassObject(CLSID_Pravel, IID_IClassFactory, reinterpret_cast<void**>(&factories[i]));
  });
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(results[i], S_OK);
    EXPECT_EQ(factories[i], factories[0]);
    // The pointers are equal, but each call added a reference: eight successes need eight releases
    // before the DLL can report that it may unload.
    if (factories[i]) factories[i]->Release();
  }
  EXPECT_EQ(dll.CanUnloadNow(), S_OK);
}

TEST_F(Server, EachClassObjectIsAClassFactory) {
  for (const CLSID* clsid : kClasses) {
    ComPtr<IUnknown> unknown;
    EXPECT_EQ(dll.GetClassObject(*clsid, IID_IUnknown, reinterpret_cast<void**>(unknown.Put())), S_OK);
    EXPECT_TRUE(ComPtr<IClassFactory>::Query(unknown.Get()));
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(dll.GetClassObject(*clsid, IID_IDispatch, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
  }
}

TEST_F(Server, UnloadsOnlyWhenNoObjectFactoryReferenceOrLockIsLeft) {
  EXPECT_EQ(dll.CanUnloadNow(), S_OK);
  for (const CLSID* clsid : kClasses) {
    ComPtr<IClassFactory> factory = Factory(*clsid);
    EXPECT_EQ(dll.CanUnloadNow(), S_FALSE) << "a factory reference is held";
    ComPtr<IUnknown> object;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(object.Put())), S_OK);
    // With the factory gone first, the object alone keeps the server in use, so the next check
    // tests the count of objects.
    factory.Reset();
    EXPECT_EQ(dll.CanUnloadNow(), S_FALSE) << "an object is alive";
    object.Reset();
    EXPECT_EQ(dll.CanUnloadNow(), S_OK);

    // The temporary factory is released at the end of this statement, so only the lock explains
    // the S_FALSE below. Unlocking through a newly fetched factory shows that the lock does not
    // belong to one reference.
    EXPECT_EQ(Factory(*clsid)->LockServer(TRUE), S_OK);
    EXPECT_EQ(dll.CanUnloadNow(), S_FALSE) << "the server is locked";
    EXPECT_EQ(Factory(*clsid)->LockServer(FALSE), S_OK);
    EXPECT_EQ(dll.CanUnloadNow(), S_OK);
  }
}

TEST_F(Server, CreateInstanceChecksItsArguments) {
  for (const CLSID* clsid : kClasses) {
    ComPtr<IClassFactory> factory = Factory(*clsid);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);

    Aggregator outer;
    void* object = reinterpret_cast<void*>(1);
    // Under aggregation, COM lets the creator ask only for IUnknown, since the outer object needs
    // the inner object's own identity; another interface must be refused.
    EXPECT_EQ(factory->CreateInstance(&outer, IID_IDispatch, &object), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);

    // A query the new object refuses destroys it again.
    object = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    factory.Reset();
    EXPECT_EQ(dll.CanUnloadNow(), S_OK) << "nothing was left alive";
  }
}

TEST_F(Server, AnAggregatedObjectAnswersForItsOuterObject) {
  // Runs parallel to kClasses: index 0 pairs CLSID_Pravel with IID_IDTExtensibility2, and the two
  // pages follow in the same order.
  const IID* const interfaces[] = {&IID_IDTExtensibility2, &IID_PropertyPage, &IID_IRulesPage};
  for (size_t i = 0; i < std::size(interfaces); ++i) {
    Aggregator outer;
    ASSERT_EQ(Factory(*kClasses[i])->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(outer.inner.Put())),
              S_OK);
    ComPtr<IUnknown> face;
    ASSERT_EQ(outer.QueryInterface(*interfaces[i], reinterpret_cast<void**>(face.Put())), S_OK);
    // One reference is the outer object's own and one is held by face: an interface of the inner
    // object counts on the outer one.
    EXPECT_EQ(outer.references, 2u);
    ComPtr<IUnknown> identity;
    ASSERT_EQ(face->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.Put())), S_OK);
    EXPECT_EQ(identity.Get(), static_cast<IUnknown*>(&outer));
    // Both pointers hold references on the outer object, so they go before its count is read. The
    // inner object goes last, while the outer one still exists.
    identity.Reset();
    face.Reset();
    EXPECT_EQ(outer.references, 1u);
    outer.inner.Reset();
  }
  EXPECT_EQ(dll.CanUnloadNow(), S_OK);
}

// While one lives, this thread can make no drop-down list: the page's form
// cannot be built.
class NoDropDownLists {
 public:
  NoDropDownLists() : hook_(SetWindowsHookExA(WH_CBT, &Refuse, nullptr, GetCurrentThreadId())) {}
  ~NoDropDownLists() { UnhookWindowsHookEx(hook_); }
  NoDropDownLists(const NoDropDownLists&) = delete;
  NoDropDownLists& operator=(const NoDropDownLists&) = delete;

 private:
  static LRESULT CALLBACK Refuse(int code, WPARAM wParam, LPARAM lParam) {
    char name[32] = {};
    // At HCBT_CREATEWND, wParam is the handle of the window being made, and a nonzero answer makes
    // the system destroy it. Other windows and codes pass on to the next hook.
    if (code == HCBT_CREATEWND && GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name) &&
        lstrcmpiA(name, "ComboBox") == 0)
      return 1;
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  HHOOK hook_;
};

TEST_F(Server, ACreationErrorIsShownAndGivesUnexpected) {
  ComPtr<IClassFactory> factory = Factory(CLSID_ToolsOptionsPage);
  // The watcher and the trace must be in place before the call, since the message box comes up
  // inside CreateInstance.
  MessageBoxWatcher boxes("DAX Error");
  void* object = reinterpret_cast<void*>(1);
  DebugOutput trace;
  {
    NoDropDownLists refused;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, &object), E_UNEXPECTED);
  }
  EXPECT_EQ(object, nullptr);
  // And the failure is traced, once.
  const auto lines = trace.Lines();
  ASSERT_EQ(lines.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix and
  // leaves the digits of the HRESULT open.
  EXPECT_EQ(lines[0].rfind("Pravel: CreateInstance failed (HRESULT 0x", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("Cannot create the control ArchiveTypes"), std::string::npos) << lines[0];
  const auto shown = boxes.Boxes();
  ASSERT_EQ(shown.size(), 1u);
  // As the platform shows a message: with a period after it.
  EXPECT_EQ(shown[0].text, "Cannot create the control ArchiveTypes.");
  EXPECT_EQ(shown[0].owner, nullptr);
  factory.Reset();
  EXPECT_EQ(dll.CanUnloadNow(), S_OK) << "no object exists";
}

}  // namespace
}  // namespace pravel::test
