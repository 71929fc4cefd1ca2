// The add-in object as Outlook sees it: its COM identity, its type
// information, the engine's plug-ins over its life, connecting to the
// stand-in's Application, the options page, and failures at its boundary.
// The engine here is the counting double beside this program.
#include "addin/pravel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "shared/win/boundary.h"
#include "shared/win/bstr.h"
#include "shared/win/com_error.h"
#include "standin/application.h"
#include "standin/options_pages.h"
#include "standin/reference_count.h"
#include "tests/connect/counting_engine/counting_engine.h"
#include "tests/support/message_box_watcher.h"

namespace pravel {
namespace {

using standin::CountReferences;

// GetModuleHandleA finds the DLL already loaded in this process and adds no reference to it. The
// real engine under the same file name would not export GetCountingEngineCalls, so the lookup
// fails with a clear message instead of a call through null. The reference returned is to the
// double's own record, so what a test writes to it, such as onFreePlugIns, is seen by the double.
CountingEngineCalls& Engine() {
  HMODULE engine = GetModuleHandleA("OstrelAPI.dll");
  // The step through void* keeps compilers from warning about a cast between unlike function
  // pointer types.
  auto get = reinterpret_cast<GetCountingEngineCallsFn>(
      reinterpret_cast<void*>(GetProcAddress(engine, "GetCountingEngineCalls")));
  if (!get) throw std::runtime_error("OstrelAPI.dll here is not the counting engine");
  return *get();
}

// Asks for an interface and hands back the reference that QueryInterface added. The iid defaults
// to T's own. Passing another one, as in As<IUnknown>(object, IID_IDispatch), keeps the raw
// pointer served for that interface, so that pointers can be compared.
template <class T>
ComPtr<T> As(IUnknown* object, const IID& iid = __uuidof(T)) {
  ComPtr<T> answered;
  // An ASSERT cannot stand in a function that returns a value, so a refusal is recorded here and
  // the caller goes on with what it got.
  EXPECT_EQ(object->QueryInterface(iid, reinterpret_cast<void**>(answered.Put())), S_OK);
  return answered;
}

// Holds one new add-in object, not yet connected, for each test. Members are destroyed in reverse
// order, so app, declared first, outlives the object that holds references to it.
class AddInObject : public testing::Test {
 protected:
  void SetUp() override {
    // The snapshot has to come before Create, because creating the object already loads the
    // plug-ins. Taken later, it would include the load that the tests look for.
    before = Engine();
    object = TPravel::Create();
    addIn = As<IDTExtensibility2>(object.Get());
  }
  void TearDown() override {
    // Both references are dropped while app still lives, since the last release may still have to
    // unadvise the sink at app's connection point.
    addIn.Reset();
    object.Reset();
  }

  HRESULT Connect() { return addIn->OnConnection(app.Dispatch(), 0, nullptr, nullptr); }

  standin::Application app;
  // The engine's counts belong to the DLL and run on from test to test, so tests compare with this
  // snapshot plus a difference, not with fixed numbers.
  CountingEngineCalls before{};
  ComPtr<IUnknown> object;
  ComPtr<IDTExtensibility2> addIn;
};

// COM lets a client tell whether two interfaces belong to one object by comparing their IUnknown
// pointers, so each interface must lead back to the very same one.
TEST_F(AddInObject, AnswersItsEightInterfacesWithOneIdentity) {
  const IID served[] = {IID_IUnknown,          IID_IDispatch,         IID_IPravel,
                        IID_IPravelRibbon,     IID_IDTExtensibility2, IID_ISupportErrorInfo,
                        IID_IProvideClassInfo, IID_IRibbonExtensibility};
  for (const IID& iid : served) {
    ComPtr<IUnknown> answered = As<IUnknown>(object.Get(), iid);
    ASSERT_TRUE(answered);
    EXPECT_EQ(As<IUnknown>(answered.Get(), IID_IUnknown).Get(), object.Get());
  }
  // The add-in's dispatch interfaces each derive from IDispatch, so a query for IDispatch has to
  // settle on one of them. It must be the pointer served for IPravel and for IPravelRibbon.
  EXPECT_EQ(As<IUnknown>(object.Get(), IID_IDispatch).Get(), As<IUnknown>(object.Get(), IID_IPravel).Get());
  EXPECT_EQ(As<IUnknown>(object.Get(), IID_IDispatch).Get(), As<IUnknown>(object.Get(), IID_IPravelRibbon).Get());

  auto errors = As<ISupportErrorInfo>(object.Get());
  for (const IID& iid : served) EXPECT_EQ(errors->InterfaceSupportsErrorInfo(iid), S_OK);
  const IID foreign[] = {IID_IClassFactory, IID_IConnectionPointContainer, IID_PropertyPage, IID_IPersist,
                         DIID_ApplicationEvents};
  for (const IID& iid : foreign) {
    // Starts out non-null, so that the check below proves the failing query cleared it. COM
    // requires that of QueryInterface.
    void* answered = this;
    EXPECT_EQ(object->QueryInterface(iid, &answered), E_NOINTERFACE);
    EXPECT_EQ(answered, nullptr);
    // S_FALSE is a success code, so only an exact comparison tells it from S_OK.
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(iid), S_FALSE);
  }
}

TEST_F(AddInObject, EveryDispatchInterfaceAnswersFromIPravelRibbonsTypeInformation) {
  auto pravel = As<IPravel>(object.Get());
  auto callbacks = As<IPravelRibbon>(object.Get());
  // Each pointer converts to its own interface's IDispatch base. The loop shows that a caller gets
  // the same answers whichever of them it holds.
  IDispatch* faces[] = {pravel.Get(), callbacks.Get(), addIn.Get()};
  for (IDispatch* face : faces) {
    UINT count = 0;
    EXPECT_EQ(face->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);

    ComPtr<ITypeInfo> info;
    ASSERT_EQ(face->GetTypeInfo(0, 0, info.Put()), S_OK);
    // The type information owns this structure. It must go back through ReleaseTypeAttr on the
    // same object, and its fields may not be read after that.
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->guid, IID_IPravelRibbon);
    EXPECT_TRUE(attributes->wTypeFlags & TYPEFLAG_FDUAL);
    info->ReleaseTypeAttr(attributes);

    // From this module's embedded library.
    ComPtr<ITypeLib> library;
    UINT index = 0;
    ASSERT_EQ(info->GetContainingTypeLib(library.Put(), &index), S_OK);
    Bstr name;
    // Index -1 asks for the documentation of the library itself and not of one of its types.
    ASSERT_EQ(library->GetDocumentation(-1, name.Put(), nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(name.View(), L"PvOutlook");
    TLIBATTR* libraryAttributes = nullptr;
    ASSERT_EQ(library->GetLibAttr(&libraryAttributes), S_OK);
    EXPECT_EQ(libraryAttributes->guid, LIBID_PvOutlook);
    library->ReleaseTLibAttr(libraryAttributes);

    // A made-up non-null value that is only compared, never followed. With a count of 1 the only
    // valid index is 0, so index 1 must fail and also clear the pointer.
    ITypeInfo* none = reinterpret_cast<ITypeInfo*>(this);
    EXPECT_EQ(face->GetTypeInfo(1, 0, &none), DISP_E_BADINDEX);
    EXPECT_EQ(none, nullptr);

    // The Ribbon's callbacks by name; IDTExtensibility2's methods are not
    // reachable so.
    const std::pair<const wchar_t*, DISPID> callbacks[] = {
        {L"GetCompressPressed", 1}, {L"OnCompressAction", 2}, {L"GetCompressImage", 3}};
    for (const auto& [member, expected] : callbacks) {
      // GetIDsOfNames takes an array of non-const strings, hence the cast.
      LPOLESTR names[] = {const_cast<LPOLESTR>(member)};
      DISPID id = 0;
      EXPECT_EQ(face->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
      EXPECT_EQ(id, expected);
    }
    for (const wchar_t* member : {L"OnConnection", L"Pravel", L"Item", L"GetCustomUI"}) {
      LPOLESTR names[] = {const_cast<LPOLESTR>(member)};
      DISPID id = 0;
      EXPECT_EQ(face->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
    }
    // With no arguments, the four calls separate the ways to fail. Id 1 exists but lacks its
    // argument, id 4 lies past the three callbacks, and DISPID_VALUE finds no default property.
    // The last call names an interface where Invoke demands IID_NULL, and is refused for that
    // although id 1 exists.
    DISPPARAMS noArguments{};
    EXPECT_EQ(face->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &noArguments, nullptr, nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(face->Invoke(4, IID_NULL, 0, DISPATCH_METHOD, &noArguments, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(face->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYGET, &noArguments, nullptr, nullptr,
                           nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(face->Invoke(1, IID_IPravel, 0, DISPATCH_METHOD, &noArguments, nullptr, nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
  }
}

TEST_F(AddInObject, ClassInformationIsThePravelCoclass) {
  ComPtr<ITypeInfo> info;
  ASSERT_EQ(As<IProvideClassInfo>(object.Get())->GetClassInfo(info.Put()), S_OK);
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->guid, CLSID_Pravel);
  EXPECT_EQ(attributes->typekind, TKIND_COCLASS);
  // The guid and the kind have been read by now; the structure is gone after this call.
  info->ReleaseTypeAttr(attributes);
  Bstr name, help;
  // MEMBERID_NIL asks for the name and help text of the type itself, not of a member.
  ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, name.Put(), help.Put(), nullptr, nullptr), S_OK);
  EXPECT_EQ(name.View(), L"Pravel");
  EXPECT_EQ(help.View(), L"Pravel Object");
}

// Ties the plug-ins to the life of the object and not to the connection: connecting, disconnecting
// and connecting again leave both counts alone.
TEST_F(AddInObject, PlugInsAreLoadedOnceAtCreationAndFreedFirstOnRelease) {
  EXPECT_EQ(Engine().loadPlugIns, before.loadPlugIns + 1);
  EXPECT_EQ(Engine().freePlugIns, before.freePlugIns);
  ASSERT_EQ(Connect(), S_OK);
  ASSERT_EQ(addIn->OnDisconnection(0, nullptr), S_OK);
  ASSERT_EQ(Connect(), S_OK);
  EXPECT_EQ(Engine().freePlugIns, before.freePlugIns);

  // Released without OnDisconnection: the plug-ins go while the sink is still advised.
  struct Probe {
    standin::Application* app;
    // A value no real count here reaches. If the hook never ran, 99 would remain and fail the
    // comparison with 1 below.
    size_t connections = 99;
  } probe{&app};
  Engine().context = &probe;
  // The lambda captures nothing and reaches the probe through the context pointer. It reads the
  // number of connections at the very moment the engine is told to free its plug-ins.
  Engine().onFreePlugIns = [](void* context) {
    auto* p = static_cast<Probe*>(context);
    p->connections = p->app->Events().Connections();
  };
  addIn.Reset();
  // This was the last reference, so the object is destroyed here and the hook runs inside this
  // call.
  object.Reset();
  // The probe is a local variable. Were the hook left in place, the next object released in this
  // process would write into a dead stack frame.
  Engine().onFreePlugIns = nullptr;

  EXPECT_EQ(Engine().loadPlugIns, before.loadPlugIns + 1);
  EXPECT_EQ(Engine().freePlugIns, before.freePlugIns + 1);
  // One connection during the freeing and none after it show the order: plug-ins first, then the
  // sink. The two Unadvise calls are one from OnDisconnection and one from the release.
  EXPECT_EQ(probe.connections, 1u);
  EXPECT_EQ(app.Events().Connections(), 0u);
  EXPECT_EQ(app.Events().UnadviseCalls(), 2);
  EXPECT_EQ(app.References(), 0);
}

TEST_F(AddInObject, ConnectionHoldsTheApplicationTwiceAndDisconnectionLetsGoOfEverything) {
  ASSERT_EQ(Connect(), S_OK);
  // Its own Application reference and the wrapper's.
  EXPECT_EQ(app.References(), 2);
  ASSERT_EQ(app.Events().Connections(), 1u);
  ComPtr<IDispatch> sink = app.Events().Sinks().front();
  // The three are this test's pointer, the connection point's and the add-in object's.
  EXPECT_EQ(CountReferences(sink.Get()), 3);
  // Raises the count to four. After disconnection the connection point and the add-in have let go,
  // and the two pointers of this test remain.
  ComPtr<IDispatch> spare = sink;

  EXPECT_EQ(addIn->OnDisconnection(0, nullptr), S_OK);
  EXPECT_EQ(app.References(), 0);
  EXPECT_EQ(app.Events().Connections(), 0u);
  EXPECT_EQ(CountReferences(sink.Get()), 2);
  EXPECT_EQ(Engine().freePlugIns, before.freePlugIns);

  // A second disconnection, and one without any connection, do nothing.
  EXPECT_EQ(addIn->OnDisconnection(0, nullptr), S_OK);
  EXPECT_EQ(app.Events().UnadviseCalls(), 1);
  // The temporary from Create is released at the end of this statement, so from here on fresh
  // alone keeps the object alive.
  auto fresh = As<IDTExtensibility2>(TPravel::Create().Get());
  EXPECT_EQ(fresh->OnDisconnection(0, nullptr), S_OK);
}

// A second OnConnection without a disconnection between must drop the first connection. If both
// stayed, there would be four references instead of two, and each sink would add its own two pages
// to the dialog.
TEST_F(AddInObject, ConnectingAgainReplacesTheConnection) {
  ASSERT_EQ(Connect(), S_OK);
  ASSERT_EQ(Connect(), S_OK);
  EXPECT_EQ(app.References(), 2);
  EXPECT_EQ(app.Events().Connections(), 1u);
  standin::OptionsPages pages;
  EXPECT_EQ(app.OptionsPagesAdd(&pages), S_OK);
  EXPECT_EQ(pages.Pages().size(), 2u);
}

TEST_F(AddInObject, TheOtherThreeMethodsChangeNothing) {
  // The first pass runs without a connection and the second with one, so the three methods are
  // tried in both states.
  for (bool connected : {false, true}) {
    if (connected) {
      ASSERT_EQ(Connect(), S_OK);
    }
    const long references = app.References();
    const size_t connections = app.Events().Connections();
    EXPECT_EQ(addIn->OnAddInsUpdate(nullptr), S_OK);
    EXPECT_EQ(addIn->OnStartupComplete(nullptr), S_OK);
    EXPECT_EQ(addIn->OnBeginShutdown(nullptr), S_OK);
    EXPECT_EQ(app.References(), references);
    EXPECT_EQ(app.Events().Connections(), connections);
  }
  // The object is still connected from the second pass, so the event must still bring both pages.
  standin::OptionsPages pages;
  app.OptionsPagesAdd(&pages);
  EXPECT_EQ(pages.Pages().size(), 2u);
}

TEST_F(AddInObject, OptionsPagesAddAddsExactlyTheProgIdsAndTheTitles) {
  ASSERT_EQ(Connect(), S_OK);
  const std::pair<std::wstring, std::wstring> expected[] = {{L"PvOutlook.ToolsOptionsPage", L"Pravel"},
                                                            {L"PvOutlook.RulesPage", L"Pravel Rules"}};
  // Each opening of the options dialog comes with a collection of its own.
  for (int opening = 0; opening < 2; ++opening) {
    standin::OptionsPages pages(app.Dispatch());
    EXPECT_EQ(app.OptionsPagesAdd(&pages), S_OK);
    ASSERT_EQ(pages.Pages().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      const VARIANT& page = pages.Pages()[i].page.Get();
      // The page is passed as a ProgID string and not as a control object. The type must be
      // checked before bstrVal is read from the union.
      ASSERT_EQ(page.vt, VT_BSTR);
      // Taking the length from the BSTR makes a stray null character inside or behind the text
      // count as a difference.
      EXPECT_EQ(std::wstring(page.bstrVal, SysStringLen(page.bstrVal)), expected[i].first);
      EXPECT_EQ(pages.Pages()[i].title, expected[i].second);
    }
    EXPECT_EQ(pages.AddCalls(), 2);
    // The collection lives on this stack, so a reference kept by the add-in would dangle after the
    // pass.
    EXPECT_EQ(pages.References(), 0);
  }
}

TEST_F(AddInObject, AFailingAddAndNullPagesChangeNothingAndShowNothing) {
  // The watchers have to exist before the first failure is provoked. Each looks for message boxes
  // under one title.
  test::MessageBoxWatcher addInBoxes("Pravel Add-In");
  test::MessageBoxWatcher errorBoxes("DAX Error");
  ASSERT_EQ(Connect(), S_OK);

  for (HRESULT failure : {E_FAIL, E_OUTOFMEMORY, DISP_E_EXCEPTION}) {
    standin::OptionsPages pages;
    pages.FailAdd(failure);
    // The failure of Add stays inside the sink: the host gets S_OK for its event whatever the
    // collection answered.
    EXPECT_EQ(app.OptionsPagesAdd(&pages), S_OK);
    // One page failing does not keep the other from being tried.
    EXPECT_EQ(pages.AddCalls(), 2);
    EXPECT_TRUE(pages.Pages().empty());
    EXPECT_EQ(pages.References(), 0);
  }
  EXPECT_EQ(app.OptionsPagesAdd(nullptr), S_OK);

  // A page that fails keeps the other one in, whichever it is.
  for (const wchar_t* failing : {L"Pravel", L"Pravel Rules"}) {
    standin::OptionsPages pages;
    // With a title given, only the page of that title fails. The single page that remains must
    // therefore be the other one, whether the failing one comes first or second.
    pages.FailAdd(E_FAIL, failing);
    EXPECT_EQ(app.OptionsPagesAdd(&pages), S_OK);
    ASSERT_EQ(pages.Pages().size(), 1u);
    EXPECT_NE(pages.Pages()[0].title, failing);
  }

  // Still connected, and the next opening gets its page.
  EXPECT_EQ(app.References(), 2);
  standin::OptionsPages pages;
  EXPECT_EQ(app.OptionsPagesAdd(&pages), S_OK);
  EXPECT_EQ(pages.Pages().size(), 2u);
  EXPECT_TRUE(addInBoxes.Texts().empty());
  EXPECT_TRUE(errorBoxes.Texts().empty());
}

TEST_F(AddInObject, AfterDisconnectionEventsReachNothing) {
  ASSERT_EQ(Connect(), S_OK);
  // This reference keeps the sink alive past the disconnection, so that it can be called directly
  // further down.
  ComPtr<IDispatch> sink = app.Events().Sinks().front();
  ASSERT_EQ(addIn->OnDisconnection(0, nullptr), S_OK);
  standin::OptionsPages pages;
  EXPECT_EQ(app.OptionsPagesAdd(&pages), S_OK);
  // Even a sink that a careless host still calls.
  VARIANT argument;
  argument.vt = VT_DISPATCH;
  argument.pdispVal = static_cast<PropertyPages*>(&pages);
  DISPPARAMS params{&argument, nullptr, 1, 0};
  EXPECT_EQ(sink->Invoke(DISPID_OptionsPagesAdd, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(pages.AddCalls(), 0);
}

TEST_F(AddInObject, AFailedUnadviseLeavesASinkThatAnswersWithoutCallingAnything) {
  // Only Unadvise is made to fail, so connecting works as usual and the fault shows at
  // disconnection.
  app.Events().FailUnadvise(E_FAIL);
  ASSERT_EQ(Connect(), S_OK);
  EXPECT_EQ(addIn->OnDisconnection(0, nullptr), S_OK);
  ASSERT_EQ(app.Events().Connections(), 1u);
  // The sink stays advised, yet it no longer keeps the Application alive: the add-in gives up its
  // references even when Unadvise fails.
  EXPECT_EQ(app.References(), 0);
  EXPECT_EQ(CountReferences(app.Events().Sinks().front().Get()), 2);

  standin::OptionsPages pages;
  EXPECT_EQ(app.OptionsPagesAdd(&pages), S_OK);
  EXPECT_EQ(app.Raise(-1, {}), S_OK);
  EXPECT_EQ(app.Quit(), S_OK);
  EXPECT_EQ(pages.AddCalls(), 0);

  // The same when the object goes without OnDisconnection.
  standin::Application other;
  other.Events().FailUnadvise(E_FAIL);
  // The object outlives its disconnection and can connect to another Application. The same failure
  // is then met by the release instead of by OnDisconnection.
  ASSERT_EQ(addIn->OnConnection(other.Dispatch(), 0, nullptr, nullptr), S_OK);
  addIn.Reset();
  object.Reset();
  EXPECT_EQ(other.References(), 0);
  ASSERT_EQ(other.Events().Connections(), 1u);
  EXPECT_EQ(CountReferences(other.Events().Sinks().front().Get()), 2);
  EXPECT_EQ(other.OptionsPagesAdd(&pages), S_OK);
  EXPECT_EQ(pages.AddCalls(), 0);
}

TEST(AddInBoundary, AFailureBecomesItsHresultWithErrorInformationFromTheAddIn) {
  struct Case {
    std::function<void()> fail;
    HRESULT expected;
    std::wstring description;
  };
  // ComError keeps its own code. Everything else becomes E_UNEXPECTED, including an Error that
  // carries S_FALSE, because passing on a success code would hide the failure from the caller. The
  // thrown 7 stands for something that is no exception class and has no text.
  const Case cases[] = {
      {[] { throw ComError(E_ACCESSDENIED, "No way in"); }, E_ACCESSDENIED, L"No way in"},
      {[] { throw ComError(DISP_E_TYPEMISMATCH, "Type mismatch"); }, DISP_E_TYPEMISMATCH, L"Type mismatch"},
      {[] { throw std::runtime_error("Broken"); }, E_UNEXPECTED, L"Broken"},
      {[] { throw Error("Not a COM failure", S_FALSE); }, E_UNEXPECTED, L"Not a COM failure"},
      {[] { throw 7; }, E_UNEXPECTED, L""},
  };
  for (const Case& c : cases) {
    // Clears the thread's error object, so that one left by the case before cannot pass for this
    // one's.
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(AtBoundary("OnConnection", boundary::AddInMethod{IID_IPravel, kPravelProgId}, c.fail), c.expected);
    ComPtr<IErrorInfo> info;
    // GetErrorInfo answers S_FALSE when the thread has no error object, so S_OK shows that the
    // boundary set one.
    ASSERT_EQ(GetErrorInfo(0, info.Put()), S_OK);
    ASSERT_TRUE(info);
    Bstr source, description;
    GUID iid{};
    info->GetSource(source.Put());
    info->GetDescription(description.Put());
    info->GetGUID(&iid);
    EXPECT_EQ(source.View(), L"PvOutlook.Pravel");
    EXPECT_EQ(iid, IID_IPravel);
    // The thrown int carries no message, so its description is left unchecked.
    if (!c.description.empty()) {
      EXPECT_EQ(description.View(), c.description);
    }
  }
  // A call that throws nothing passes through as S_OK.
  EXPECT_EQ(AtBoundary("OnConnection", boundary::AddInMethod{IID_IPravel, kPravelProgId}, [] {}), S_OK);
}

}  // namespace
}  // namespace pravel
