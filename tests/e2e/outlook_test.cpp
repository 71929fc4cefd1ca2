// The stand-in as Outlook, with add-ins of the test's own: which entries of
// Outlook's lists it loads, what it calls on them and in which order at
// start-up and at quit, what a failing add-in costs the others, the pages
// each opening of the options dialog collects, and the references left.
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hostapi/AddInDesignerObjects_TLB.h"
#include "hostapi/Office_TLB.h"
#include "hostapi/Outlook_TLB.h"
#include "shared/win/ansi.h"
#include "shared/win/bstr.h"
#include "shared/win/dispatch.h"
#include "shared/win/variant.h"
#include "standin/outlook.h"
#include "tests/support/registered_class.h"
#include "tests/support/registry_util.h"

namespace pravel::test {
namespace {

using standin::LoadedAddIn;
using standin::Outlook;
using Log = std::vector<std::string>;

// Everything the test's add-ins and its event sink see, in order.
Log calls;

// Gives "none" for a null instance, so a missing argument shows up in the log instead of crashing
// the test.
std::string ProgIdOf(IDispatch* instance) {
  return instance ? AsAnsiString(GetProperty(instance, L"ProgId")) : "none";
}

// How a test add-in behaves. AskedForRibbon also logs the Ribbon's question
// for IRibbonExtensibility, which every kind refuses.
enum class Kind { Recording, RefusingConnection, WithoutContract, AskedForRibbon };

// An add-in that records its calls. Like a real one it keeps the Application
// from OnConnection to OnDisconnection.
class RecordingAddIn final : public IDTExtensibility2 {
 public:
  RecordingAddIn(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Logs the question only. The test below doesn't list this interface, so the call still ends
    // in E_NOINTERFACE.
    if (kind_ == Kind::AskedForRibbon && iid == IID_IRibbonExtensibility)
      calls.push_back(name_ + " asked for IRibbonExtensibility");
    // WithoutContract answers to IUnknown alone. The object can therefore be created, and the
    // failure comes only when IDTExtensibility2 is asked for, which is the Problem() text the
    // first test expects.
    if (iid == IID_IUnknown || (kind_ != Kind::WithoutContract && (iid == IID_IDispatch || iid == IID_IDTExtensibility2)))
      *object = static_cast<IDTExtensibility2*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is copied to a local because the object, and references_ with it, is gone after
    // the delete. The log entry needs name_, so it has to come before the delete too.
    ULONG left = --references_;
    if (!left) {
      calls.push_back(name_ + " released");
      delete this;
    }
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // Refuses late-bound calls, so the methods below are reached through the vtable of
  // IDTExtensibility2 only.
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  HRESULT STDMETHODCALLTYPE OnConnection(IDispatch* application, ext_ConnectMode mode, IDispatch* instance,
                                         SAFEARRAY** custom) override {
    // Read during the call itself: the expected logs say "connected" even for the add-in that then
    // refuses, so Connect has to be true before OnConnection returns. The comparison is with
    // VARIANT_TRUE, which is -1, not 1.
    const bool connected = instance && GetProperty(instance, L"Connect").Get().boolVal == VARIANT_TRUE;
    calls.push_back(name_ + ".OnConnection(mode " + std::to_string(mode) + ", " + ProgIdOf(instance) +
                    (connected ? " connected" : "") + ", custom " + Custom(custom) + ")");
    // Refuses after logging but before keeping the Application, so a refusing add-in holds no
    // reference to it.
    if (kind_ == Kind::RefusingConnection) return E_FAIL;
    application_ = ComPtr<IDispatch>::Borrow(application);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnDisconnection(ext_DisconnectMode mode, SAFEARRAY** custom) override {
    calls.push_back(name_ + ".OnDisconnection(mode " + std::to_string(mode) + ", custom " + Custom(custom) + ")");
    // Lets go of the Application here and not in the destructor, as the contract asks of an
    // add-in. The quit report's count of 0 depends on it.
    application_.Reset();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnAddInsUpdate(SAFEARRAY**) override {
    calls.push_back(name_ + ".OnAddInsUpdate");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnStartupComplete(SAFEARRAY** custom) override {
    calls.push_back(name_ + ".OnStartupComplete(custom " + Custom(custom) + ")");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnBeginShutdown(SAFEARRAY** custom) override {
    calls.push_back(name_ + ".OnBeginShutdown(custom " + Custom(custom) + ")");
    return S_OK;
  }

 private:
  // What Outlook passes: an empty array of VARIANTs.
  static std::string Custom(SAFEARRAY** custom) {
    if (!custom || !*custom) return "null";
    VARTYPE type = VT_EMPTY;
    SafeArrayGetVartype(*custom, &type);
    // These bounds describe an empty array, -1 - 0 + 1 = 0 elements, and stay in force if a bound
    // can't be read. An array of two with lower bound 0 has the upper bound 1 and gives "[2]".
    LONG lower = 0;
    LONG upper = -1;
    SafeArrayGetLBound(*custom, 1, &lower);
    SafeArrayGetUBound(*custom, 1, &upper);
    return std::string(type == VT_VARIANT ? "VARIANT" : "other") + "[" + std::to_string(upper - lower + 1) + "]";
  }

  std::string name_;
  Kind kind_;
  // Starts at 1 for whoever calls new. AddInClass hands that reference to a ComPtr, so the object
  // must not be given an extra AddRef on creation.
  ULONG references_ = 1;
  ComPtr<IDispatch> application_;
};

// A page control that is nothing but an object: enough for a tab.
long livePages = 0;
class BarePage final : public IUnknown {
 public:
  // Constructor and destructor keep livePages equal to the number of existing pages, so a leaked
  // or doubly held page leaves the count above 0.
  BarePage() { ++livePages; }
  ~BarePage() { --livePages; }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown) return E_NOINTERFACE;
    *object = this;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --references_;
    if (!left) delete this;
    return left;
  }

 private:
  ULONG references_ = 1;
};

RegisteredClass AddInClass(const char* progId, const CLSID& clsid, Kind kind) {
  // Cuts the 10 characters of "Recording.", so "Recording.First" logs as "First". The ProgID must
  // be at least that long, or substr throws.
  std::string name = std::string(progId).substr(std::string("Recording.").size());
  // Captures name and kind by value, because the factory runs after this function has returned.
  return RegisteredClass(progId, clsid, [name, kind](IUnknown* outer, REFIID iid, void** object) {
    if (outer) return CLASS_E_NOAGGREGATION;
    auto made = ComPtr<IUnknown>::Adopt(new RecordingAddIn(name, kind));
    // On success the caller gets a reference of its own, and the one in made is dropped on return.
    // When the interface is refused, that drop is the last one, and the add-in logs "released" at
    // once.
    return made->QueryInterface(iid, object);
  });
}

// The class ids differ in their last byte only. Each must stay unique, since COM finds the factory
// by this id.
constexpr CLSID kFirst = {0x5E1D0C01, 0x7A41, 0x4C2B, {0x9B, 0x10, 0x3D, 0x51, 0x60, 0x11, 0xA0, 0x01}};
constexpr CLSID kLater = {0x5E1D0C01, 0x7A41, 0x4C2B, {0x9B, 0x10, 0x3D, 0x51, 0x60, 0x11, 0xA0, 0x02}};
constexpr CLSID kNoContract = {0x5E1D0C01, 0x7A41, 0x4C2B, {0x9B, 0x10, 0x3D, 0x51, 0x60, 0x11, 0xA0, 0x03}};
constexpr CLSID kRefusing = {0x5E1D0C01, 0x7A41, 0x4C2B, {0x9B, 0x10, 0x3D, 0x51, 0x60, 0x11, 0xA0, 0x04}};
constexpr CLSID kSecond = {0x5E1D0C01, 0x7A41, 0x4C2B, {0x9B, 0x10, 0x3D, 0x51, 0x60, 0x11, 0xA0, 0x05}};
constexpr CLSID kPage = {0x5E1D0C01, 0x7A41, 0x4C2B, {0x9B, 0x10, 0x3D, 0x51, 0x60, 0x11, 0xA0, 0x06}};
constexpr CLSID kRibbon = {0x5E1D0C01, 0x7A41, 0x4C2B, {0x9B, 0x10, 0x3D, 0x51, 0x60, 0x11, 0xA0, 0x07}};

constexpr char kAddIns[] = "Software\\Microsoft\\Office\\Outlook\\Addins";

// Takes every entry off a list; the list's key itself stays as it is.
void ClearAddIns(HKEY hive) {
  HKEY key;
  // A list that can't be opened, for instance because its key doesn't exist, is left alone without
  // an error.
  if (RegOpenKeyExA(hive, kAddIns, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  // With a null subkey name the function deletes everything below the open key but not the key
  // itself.
  RegDeleteTreeA(key, nullptr);
  RegCloseKey(key);
}

void Enter(HKEY hive, const std::string& progId, DWORD loadBehavior) {
  const std::string key = std::string(kAddIns) + "\\" + progId;
  SetString(hive, key, "FriendlyName", progId + " add-in");
  SetDword(hive, key, "LoadBehavior", loadBehavior);
}

// Outlook's Application events as an add-in's sink sees them. On
// OptionsPagesAdd it adds the pages it is told to, to the collection of that
// opening only.
class EventLog final : public IDispatch {
 public:
  struct PageToAdd {
    std::string title;
    std::string progId;  // empty: the control itself is given
  };
  // Read afresh at each OptionsPagesAdd, so a test sets it before it opens the dialog, and every
  // opening gets the same list.
  std::vector<PageToAdd> pages;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Accepts the event interface's own id as well, because a connection point asks a sink for
    // that interface in Advise.
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != DIID_ApplicationEvents) return E_NOINTERFACE;
    *object = this;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  // Never deletes: the sink is a member of the fixture, which decides its lifetime, so the count
  // may fall to 0 and rise again.
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    static const std::map<DISPID, const char*> names = {
        {DISPID_ItemSend, "ItemSend"}, {DISPID_NewMail, "NewMail"},   {DISPID_Reminder, "Reminder"},
        {DISPID_OptionsPagesAdd, "OptionsPagesAdd"}, {DISPID_Startup, "Startup"}, {DISPID_Quit, "Quit"}};
    auto name = names.find(id);
    // An event with an id outside the map is logged as "event ?", so it breaks the expected log
    // instead of passing unseen.
    calls.push_back(std::string("event ") + (name == names.end() ? "?" : name->second));
    if (id == DISPID_OptionsPagesAdd && params && params->cArgs == 1 && params->rgvarg[0].vt == VT_DISPATCH) {
      // Held only while the event runs. The options test checks that the collection has no
      // references left after the opening.
      auto collection = ComPtr<PropertyPages>::Query(params->rgvarg[0].pdispVal);
      for (const PageToAdd& page : pages) {
        Variant control;
        if (page.progId.empty()) {
          control.Ptr()->vt = VT_UNKNOWN;
          // The variant takes over the reference a new BarePage starts with, so there is no AddRef
          // here; one more would keep livePages above 0.
          control.Ptr()->punkVal = new BarePage;
        } else {
          control = Variant::FromAnsi(page.progId);
        }
        // The result isn't checked: a page that can't be made is looked for in the problems of the
        // opening instead.
        collection->Add(control.Get(), Bstr::FromAnsi(page.title).Get());
      }
    }
    return S_OK;
  }
  ULONG references_ = 0;
};

class StandInAsOutlook : public testing::Test {
 protected:
  void SetUp() override {
    // Empties both lists first, since add-ins already entered on the machine would be loaded too
    // and add to the States() map.
    for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) ClearAddIns(hive);
    calls.clear();
    IConnectionPoint& point = outlook.App().Events();
    // Advised before any test calls Start, or "event Startup" would be missing from the log.
    ASSERT_EQ(point.Advise(static_cast<IDispatch*>(&events), &cookie), S_OK);
  }
  void TearDown() override {
    // Quits while the sink is still advised and the entries still exist. A test that has already
    // quit comes here again, which relies on a repeated Quit doing nothing.
    outlook.Quit();
    outlook.App().Events().Unadvise(cookie);
    for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) ClearAddIns(hive);
  }

  std::map<std::string, LoadedAddIn::State> States() const {
    std::map<std::string, LoadedAddIn::State> states;
    // Keyed by ProgID, so an add-in loaded twice would still give one entry here; the log of calls
    // is what would reveal it.
    for (const auto& addIn : outlook.AddIns()) states[addIn->Entry().progId] = addIn->GetState();
    return states;
  }
  // The result belongs to outlook and must not be deleted. It is null when the ProgID isn't among
  // the add-ins, and the tests use it without checking.
  const LoadedAddIn* Find(const std::string& progId) const {
    for (const auto& addIn : outlook.AddIns())
      if (addIn->Entry().progId == progId) return addIn.get();
    return nullptr;
  }

  // Declared before outlook and therefore destroyed after it, so the sink outlives the Application
  // whose events it receives.
  EventLog events;
  DWORD cookie = 0;
  Outlook outlook;
};

TEST_F(StandInAsOutlook, LoadsEachStartUpEntryOfBothListsByItsProgIdAndGoesOnPastFailures) {
  // The classes are registered before Start, which creates the add-ins through their ProgIDs.
  // "Recording.Unknown" gets an entry below but no class, so its ProgID can't be resolved.
  RegisteredClass first = AddInClass("Recording.First", kFirst, Kind::Recording);
  RegisteredClass later = AddInClass("Recording.Later", kLater, Kind::Recording);
  RegisteredClass noContract = AddInClass("Recording.NoContract", kNoContract, Kind::WithoutContract);
  RegisteredClass refusing = AddInClass("Recording.Refusing", kRefusing, Kind::RefusingConnection);
  RegisteredClass second = AddInClass("Recording.Second", kSecond, Kind::Recording);
  Enter(HKEY_LOCAL_MACHINE, "Recording.First", 3);
  Enter(HKEY_LOCAL_MACHINE, "Recording.Later", 2);
  Enter(HKEY_LOCAL_MACHINE, "Recording.NoContract", 3);
  Enter(HKEY_LOCAL_MACHINE, "Recording.Refusing", 3);
  Enter(HKEY_LOCAL_MACHINE, "Recording.Unknown", 3);
  Enter(HKEY_CURRENT_USER, "Recording.Second", 3);
  // The same add-in in the user's list as well loads once.
  Enter(HKEY_CURRENT_USER, "Recording.First", 3);

  outlook.Start();
  using S = LoadedAddIn::State;
  EXPECT_EQ(States(), (std::map<std::string, S>{{"Recording.First", S::Connected},
                                                {"Recording.Later", S::NotLoaded},
                                                {"Recording.NoContract", S::Failed},
                                                {"Recording.Refusing", S::Failed},
                                                {"Recording.Unknown", S::Failed},
                                                {"Recording.Second", S::Connected}}));
  // First stands in both lists, and the machine's entry is the one that counts.
  EXPECT_EQ(Find("Recording.First")->Entry().hive, "HKEY_LOCAL_MACHINE");
  EXPECT_EQ(Find("Recording.Second")->Entry().hive, "HKEY_CURRENT_USER");
  EXPECT_EQ(Find("Recording.Second")->Entry().friendlyName, "Recording.Second add-in");
  EXPECT_EQ(Find("Recording.Unknown")->Problem(), "CLSIDFromProgID failed: " + standin::DescribeHresult(CO_E_CLASSSTRING));
  EXPECT_EQ(Find("Recording.NoContract")->Problem(),
            "QueryInterface(IDTExtensibility2) failed: " + standin::DescribeHresult(E_NOINTERFACE));
  EXPECT_EQ(Find("Recording.Refusing")->Problem(), "OnConnection failed: " + standin::DescribeHresult(E_FAIL));
  // The program serves these classes itself: no DLL to name.
  EXPECT_EQ(Find("Recording.First")->ServerFile(), "");
  // One reference each for First and Second. Later was never loaded, NoContract never received the
  // Application, and Refusing returned before keeping it.
  EXPECT_EQ(outlook.App().References(), 2);

  standin::QuitReport report = outlook.Quit();
  // The two failed add-ins are released during start-up, before the next one is connected. The
  // event comes before the add-ins' own calls, both at start-up and at quit. All add-ins hear
  // OnBeginShutdown before the first is disconnected, and each is released before the next is
  // disconnected. Mode 1 is a connection at start-up, mode 0 a disconnection because the host
  // shuts down.
  EXPECT_EQ(calls, (Log{
                       "First.OnConnection(mode 1, Recording.First connected, custom VARIANT[0])",
                       "NoContract released",
                       "Refusing.OnConnection(mode 1, Recording.Refusing connected, custom VARIANT[0])",
                       "Refusing released",
                       "Second.OnConnection(mode 1, Recording.Second connected, custom VARIANT[0])",
                       "event Startup",
                       "First.OnStartupComplete(custom VARIANT[0])",
                       "Second.OnStartupComplete(custom VARIANT[0])",
                       "event Quit",
                       "First.OnBeginShutdown(custom VARIANT[0])",
                       "Second.OnBeginShutdown(custom VARIANT[0])",
                       "First.OnDisconnection(mode 0, custom VARIANT[0])",
                       "First released",
                       "Second.OnDisconnection(mode 0, custom VARIANT[0])",
                       "Second released",
                   }));
  EXPECT_TRUE(report.servers.empty());
  EXPECT_EQ(report.applicationReferences, 0);
  // Covers the failed and unloaded entries too: nobody may still hold the object that was passed
  // to OnConnection as the add-in's instance.
  for (const auto& addIn : outlook.AddIns()) EXPECT_EQ(addIn->Instance().References(), 0) << addIn->Entry().progId;
  EXPECT_EQ(States().at("Recording.First"), S::Released);

  // Quit comes once.
  calls.clear();
  // TearDown quits once more after this, so it depends on the same rule.
  outlook.Quit();
  EXPECT_TRUE(calls.empty());
}

TEST_F(StandInAsOutlook, WithoutAddInsItStartsAndQuitsAlone) {
  outlook.Start();
  EXPECT_TRUE(outlook.AddIns().empty());
  outlook.Quit();
  EXPECT_EQ(calls, (Log{"event Startup", "event Quit"}));
}

TEST_F(StandInAsOutlook, Outlook2007AsksEachAddInForTheRibbonOnceItIsConnected) {
  RegisteredClass ribbon = AddInClass("Recording.Ribbon", kRibbon, Kind::AskedForRibbon);
  Enter(HKEY_CURRENT_USER, "Recording.Ribbon", 3);
  outlook.Start();
  // Compared before Quit, so the log ends with start-up. The question comes after OnConnection and
  // before the Startup event.
  EXPECT_EQ(calls, (Log{"Ribbon.OnConnection(mode 1, Recording.Ribbon connected, custom VARIANT[0])",
                        "Ribbon asked for IRibbonExtensibility", "event Startup",
                        "Ribbon.OnStartupComplete(custom VARIANT[0])"}));
  // The add-in was asked but refused the interface, so it doesn't count as being on the Ribbon.
  EXPECT_FALSE(Find("Recording.Ribbon")->OnRibbon());
}

TEST_F(StandInAsOutlook, AnOutlookBefore2007AsksNothingOfTheRibbon) {
  RegisteredClass ribbon = AddInClass("Recording.Ribbon", kRibbon, Kind::AskedForRibbon);
  Enter(HKEY_CURRENT_USER, "Recording.Ribbon", 3);
  // Set before Start, because the Ribbon question is put during start-up.
  outlook.ActAs(standin::OutlookVersion::k2002);
  outlook.Start();
  EXPECT_EQ(calls, (Log{"Ribbon.OnConnection(mode 1, Recording.Ribbon connected, custom VARIANT[0])", "event Startup",
                        "Ribbon.OnStartupComplete(custom VARIANT[0])"}));
}

TEST_F(StandInAsOutlook, EachOpeningOfTheOptionsDialogCollectsItsOwnPages) {
  RegisteredClass page("Recording.Page", kPage, [](IUnknown* outer, REFIID iid, void** object) {
    if (outer) return CLASS_E_NOAGGREGATION;
    return ComPtr<IUnknown>::Adopt(new BarePage)->QueryInterface(iid, object);
  });
  // One page by a registered ProgID, one by a ProgID nobody registered, and one given as a
  // control, which the empty progId selects.
  events.pages = {{"Pravel", "Recording.Page"}, {"Missing", "Recording.NoSuchPage"}, {"Given", ""}};
  outlook.Start();
  // Opens twice to show that nothing carries over: a collection kept from the first opening would
  // hold 6 pages the second time, not 3.
  for (int opening = 0; opening < 2; ++opening) {
    calls.clear();
    {
      standin::OptionsOpening options = outlook.OpenOptions();
      EXPECT_EQ(calls, (Log{"event OptionsPagesAdd"}));
      // The collection keeps all three pages, even the one that can't be made; the dialog's
      // PageCount below is 3 - 1 = 2.
      ASSERT_EQ(options.pages->Pages().size(), 3u);
      EXPECT_EQ(options.pages->Pages()[0].title, L"Pravel");
      EXPECT_EQ(options.pages->References(), 0);
      ASSERT_EQ(options.problems.size(), 1u);
      // A search from position 0 backwards can match only at the start, so 0 means the problem
      // begins with the page's title.
      EXPECT_EQ(options.problems[0].rfind("Missing: ", 0), 0u) << options.problems[0];
      EXPECT_EQ(options.dialog->PageCount(), 2);
      // One page was made by the class registered above, the other by the event sink.
      EXPECT_EQ(livePages, 2);

      // The tab titles are read from the window, so it has to exist first. The missing page leaves
      // no gap between the two tabs.
      options.dialog->Create(nullptr);
      EXPECT_EQ(standin::TabTitles(options.dialog->Handle()), (std::vector<std::string>{"Pravel", "Given"}));
      options.dialog->Close(IDCANCEL);
    }
    // Checked after the inner scope, because the opening holds the pages until it is destroyed.
    EXPECT_EQ(livePages, 0);
  }
}

}  // namespace
}  // namespace pravel::test
