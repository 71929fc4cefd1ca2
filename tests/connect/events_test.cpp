// Outlook's Application events through the stand-in's connection point into
// TOutlookApplication's handler slots.
#include "addin/uOutlookEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "standin/application.h"
#include "standin/options_pages.h"
#include "standin/reference_count.h"
#include "tests/connect/lent_object.h"
#include "tests/support/debug_output.h"

namespace pravel {
namespace {

using standin::CountReferences;

// What the handlers saw, filled by every slot.
struct Calls {
  // Names in the order the handlers ran, so a test can tell a wrong event or a second call from
  // the expected one.
  std::vector<std::string> events;
  TOutlookApplication* sender = nullptr;
  IDispatch* item = nullptr;
  PropertyPages* pages = nullptr;
  int16_t cancelSeen = 0;
  // Filled only when FillEverySlot is given a watched object, and only by the ItemSend handler.
  long itemReferencesDuringCall = 0;
};

// The handlers hold calls by reference, so it must outlive the wrapper; a test may still assign a
// fresh Calls to it between events, or replace a single slot afterwards. The watched pointer is
// copied into the ItemSend handler, which reads the count while the event is still running.
void FillEverySlot(TOutlookApplication& events, Calls& calls, test::LentObject* watched = nullptr) {
  events.OnItemSend = [&calls, watched](TOutlookApplication& sender, IDispatch* item, int16_t& cancel) {
    calls.events.push_back("ItemSend");
    calls.sender = &sender;
    calls.item = item;
    calls.cancelSeen = cancel;
    if (watched) calls.itemReferencesDuringCall = watched->References();
  };
  events.OnNewMail = [&calls](TOutlookApplication& sender) {
    calls.events.push_back("NewMail");
    calls.sender = &sender;
  };
  events.OnReminder = [&calls](TOutlookApplication& sender, IDispatch* item) {
    calls.events.push_back("Reminder");
    calls.sender = &sender;
    calls.item = item;
  };
  events.OnOptionsPagesAdd = [&calls](TOutlookApplication& sender, PropertyPages* pages) {
    calls.events.push_back("OptionsPagesAdd");
    calls.sender = &sender;
    calls.pages = pages;
  };
  events.OnStartup = [&calls](TOutlookApplication& sender) {
    calls.events.push_back("Startup");
    calls.sender = &sender;
  };
  events.OnQuit = [&calls](TOutlookApplication& sender) {
    calls.events.push_back("Quit");
    calls.sender = &sender;
  };
}

// Takes no reference: the variant borrows the object, and only vt and the pointer are set. It must
// not be passed to VariantClear, which would release a reference nobody took.
VARIANT ByValue(IDispatch* object) {
  VARIANT v;
  v.vt = VT_DISPATCH;
  v.pdispVal = object;
  return v;
}

// The variant points at the caller's variable, so what the sink writes back shows in cancel after
// Raise. The variable has to outlive the variant.
VARIANT CancelReference(VARIANT_BOOL& cancel) {
  VARIANT v;
  v.vt = VT_BOOL | VT_BYREF;
  v.pboolVal = &cancel;
  return v;
}

// Google Test builds a new fixture for each test, so counts do not carry over from one test to the
// next. The wrapper is a local of each test and therefore goes before app, item and calls, which
// it or its handlers refer to.
class ApplicationEvents : public testing::Test {
 protected:
  standin::Application app;
  test::LentObject item;
  Calls calls;
};

TEST_F(ApplicationEvents, TheSinkIsAnIDispatchForApplicationEventsWithoutTypeInformation) {
  TOutlookApplication events(app.Dispatch());
  ASSERT_EQ(app.Events().Connections(), 1u);
  IDispatch* sink = app.Events().Sinks().front().Get();

  // A dispinterface adds no methods to the IDispatch vtable, so one pointer can answer for all
  // three identifiers, and the test requires that it does.
  for (const IID& iid : {IID_IUnknown, IID_IDispatch, DIID_ApplicationEvents}) {
    ComPtr<IUnknown> answered;
    EXPECT_EQ(sink->QueryInterface(iid, reinterpret_cast<void**>(answered.Put())), S_OK);
    EXPECT_EQ(answered.Get(), static_cast<IUnknown*>(sink));
  }
  for (const IID& iid : {IID_IConnectionPoint, IID_PropertyPages, IID_IConnectionPointContainer}) {
    // Begins as a non-null pointer, so that the null expected afterwards shows the sink cleared it
    // on refusal. The 7 in count and the address in info below serve the same way.
    void* answered = &item;
    EXPECT_EQ(sink->QueryInterface(iid, &answered), E_NOINTERFACE);
    EXPECT_EQ(answered, nullptr);
  }

  UINT count = 7;
  EXPECT_EQ(sink->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(&item);
  EXPECT_EQ(sink->GetTypeInfo(0, 0, &info), E_NOTIMPL);
  EXPECT_EQ(info, nullptr);
  LPOLESTR names[] = {const_cast<LPOLESTR>(L"ItemSend")};
  DISPID id = 0;
  EXPECT_EQ(sink->GetIDsOfNames(IID_NULL, names, 1, 0, &id), E_NOTIMPL);
}

TEST_F(ApplicationEvents, EachEventReachesItsOwnSlotWithTheWrapperAsSender) {
  standin::OptionsPages pages;
  struct Case {
    const char* name;
    // A plain function pointer: the lambdas in the table capture nothing and get the application,
    // item and pages as parameters, which lets one table drive events of different signatures.
    HRESULT (*raise)(standin::Application&, IDispatch* item, PropertyPages* pages);
  };
  const Case cases[] = {
      {"ItemSend",
       [](standin::Application& a, IDispatch* i, PropertyPages*) {
         VARIANT_BOOL cancel = VARIANT_FALSE;
         return a.ItemSend(i, cancel);
       }},
      {"NewMail", [](standin::Application& a, IDispatch*, PropertyPages*) { return a.NewMail(); }},
      {"Reminder", [](standin::Application& a, IDispatch* i, PropertyPages*) { return a.Reminder(i); }},
      {"OptionsPagesAdd",
       [](standin::Application& a, IDispatch*, PropertyPages* p) { return a.OptionsPagesAdd(p); }},
      {"Startup", [](standin::Application& a, IDispatch*, PropertyPages*) { return a.Startup(); }},
      {"Quit", [](standin::Application& a, IDispatch*, PropertyPages*) { return a.Quit(); }},
  };
  TOutlookApplication events(app.Dispatch());
  FillEverySlot(events, calls);
  for (const Case& c : cases) {
    // Assigned rather than rebuilt, because the slots refer to this very object. An event that
    // reached a second slot would leave two names in the list, and the comparison would fail.
    calls = {};
    EXPECT_EQ(c.raise(app, &item, &pages), S_OK) << c.name;
    EXPECT_EQ(calls.events, std::vector<std::string>{c.name});
    EXPECT_EQ(calls.sender, &events) << c.name;
  }
  calls = {};
  app.Reminder(&item);
  EXPECT_EQ(calls.item, &item);
  app.OptionsPagesAdd(&pages);
  EXPECT_EQ(calls.pages, static_cast<PropertyPages*>(&pages));
}

TEST_F(ApplicationEvents, CancelIsReadThroughItsReferenceAndWrittenBackAsAVariantBool) {
  // The handler is shown 0 or 1, and what goes back is VARIANT_FALSE or VARIANT_TRUE, which is -1.
  // So a passed 1 is seen as 1 and returns as -1 even when the handler does not touch it, and a
  // handler's 1 also returns as -1.
  struct Case {
    VARIANT_BOOL passed;
    bool handlerSets;
    int16_t set;
    int16_t seen;
    VARIANT_BOOL back;
  };
  const Case cases[] = {
      {VARIANT_FALSE, false, 0, 0, VARIANT_FALSE}, {VARIANT_TRUE, false, 0, 1, VARIANT_TRUE},
      {1, false, 0, 1, VARIANT_TRUE},              {VARIANT_FALSE, true, -1, 0, VARIANT_TRUE},
      {VARIANT_FALSE, true, 1, 0, VARIANT_TRUE},   {VARIANT_TRUE, true, 0, 1, VARIANT_FALSE},
  };
  TOutlookApplication events(app.Dispatch());
  for (const Case& c : cases) {
    int16_t seen = 99;
    events.OnItemSend = [&](TOutlookApplication&, IDispatch*, int16_t& cancel) {
      seen = cancel;
      if (c.handlerSets) cancel = c.set;
    };
    VARIANT_BOOL cancel = c.passed;
    EXPECT_EQ(app.ItemSend(&item, cancel), S_OK);
    EXPECT_EQ(seen, c.seen) << "passed " << c.passed;
    EXPECT_EQ(cancel, c.back) << "passed " << c.passed << ", set " << c.set;
  }
}

TEST_F(ApplicationEvents, ArgumentsAlsoArriveByReferenceOrAsIUnknown) {
  standin::OptionsPages pages;
  TOutlookApplication events(app.Dispatch());
  FillEverySlot(events, calls);

  IDispatch* itemPointer = &item;
  VARIANT cancelVariant;
  VariantInit(&cancelVariant);
  cancelVariant.vt = VT_BOOL;
  cancelVariant.boolVal = VARIANT_FALSE;
  // DISPPARAMS holds arguments last to first, so Cancel is element 0 and the item element 1.
  VARIANT itemSend[2];
  // One step further away than usual: the argument points at a variant that holds the boolean
  // itself. The result must land in that inner variant, with its type still VT_BOOL.
  itemSend[0].vt = VT_VARIANT | VT_BYREF;
  itemSend[0].pvarVal = &cancelVariant;
  itemSend[1].vt = VT_DISPATCH | VT_BYREF;
  itemSend[1].ppdispVal = &itemPointer;
  events.OnItemSend = [this](TOutlookApplication&, IDispatch* i, int16_t& cancel) {
    calls.item = i;
    cancel = -1;
  };
  EXPECT_EQ(app.Raise(DISPID_ItemSend, itemSend), S_OK);
  EXPECT_EQ(calls.item, &item);
  EXPECT_EQ(cancelVariant.vt, VT_BOOL);
  EXPECT_EQ(cancelVariant.boolVal, VARIANT_TRUE);

  VARIANT unknownPages;
  unknownPages.vt = VT_UNKNOWN;
  // The cast picks the interface pointer, which the variant carries as a plain IUnknown; the
  // handler must still receive the PropertyPages pointer.
  unknownPages.punkVal = static_cast<PropertyPages*>(&pages);
  EXPECT_EQ(app.Raise(DISPID_OptionsPagesAdd, {&unknownPages, 1}), S_OK);
  EXPECT_EQ(calls.pages, static_cast<PropertyPages*>(&pages));

  // An empty object argument is a null object.
  VARIANT empty;
  VariantInit(&empty);
  calls = {};
  EXPECT_EQ(app.Raise(DISPID_OptionsPagesAdd, {&empty, 1}), S_OK);
  EXPECT_EQ(calls.events, std::vector<std::string>{"OptionsPagesAdd"});
  EXPECT_EQ(calls.pages, nullptr);
  VARIANT_BOOL cancel = VARIANT_FALSE;
  VARIANT emptyItem[2] = {CancelReference(cancel), empty};
  events.OnItemSend = [this](TOutlookApplication&, IDispatch* i, int16_t&) {
    calls.events.push_back("ItemSend");
    calls.item = i;
  };
  calls.item = &item;
  EXPECT_EQ(app.Raise(DISPID_ItemSend, emptyItem), S_OK);
  EXPECT_EQ(calls.item, nullptr);
}

TEST_F(ApplicationEvents, AnEmptySlotIgnoresItsEventAndLeavesCancelAsItCame) {
  TOutlookApplication events(app.Dispatch());
  // Not even a wrong argument is looked at.
  VARIANT_BOOL cancel = 5;
  // With a handler in place a passed 1 comes back as VARIANT_TRUE, so a 5 that stays 5 shows that
  // nothing was converted or written back.
  EXPECT_EQ(app.ItemSend(&item, cancel), S_OK);
  EXPECT_EQ(cancel, 5);
  VARIANT text;
  text.vt = VT_BSTR;
  text.bstrVal = nullptr;
  EXPECT_EQ(app.Raise(DISPID_OptionsPagesAdd, {&text, 1}), S_OK);
  EXPECT_EQ(app.NewMail(), S_OK);
  EXPECT_EQ(app.Quit(), S_OK);
  EXPECT_EQ(item.References(), 0);
}

TEST_F(ApplicationEvents, IdentifiersOutsideTheEventsCallNothing) {
  TOutlookApplication events(app.Dispatch());
  FillEverySlot(events, calls);
  VARIANT_BOOL cancel = VARIANT_FALSE;
  for (DISPID id : {DISPID(-1), DISPID(0), DISPID(1), DISPID(0xF001), DISPID(0xF008), DISPID(0xFA00),
                    DISPID(DISPID_VALUE), DISPID(DISPID_NEWENUM)}) {
    // Each identifier is raised with arguments that would suit ItemSend and then with none, so the
    // silence comes from the identifier and not from a rejected argument.
    VARIANT arguments[2] = {CancelReference(cancel), ByValue(&item)};
    EXPECT_EQ(app.Raise(id, arguments), S_OK) << id;
    EXPECT_EQ(app.Raise(id, {}), S_OK) << id;
  }
  EXPECT_TRUE(calls.events.empty());
  EXPECT_EQ(cancel, VARIANT_FALSE);
}

TEST_F(ApplicationEvents, TooFewArgumentsCallNoHandler) {
  standin::OptionsPages pages;
  TOutlookApplication events(app.Dispatch());
  FillEverySlot(events, calls);
  VARIANT_BOOL cancel = VARIANT_FALSE;
  VARIANT onlyCancel = CancelReference(cancel);
  // A lone item sits at element 0, where ItemSend expects Cancel, so neither single argument makes
  // a complete call.
  VARIANT onlyItem = ByValue(&item);
  EXPECT_EQ(app.Raise(DISPID_ItemSend, {}), S_OK);
  EXPECT_EQ(app.Raise(DISPID_ItemSend, {&onlyCancel, 1}), S_OK);
  EXPECT_EQ(app.Raise(DISPID_ItemSend, {&onlyItem, 1}), S_OK);
  EXPECT_EQ(app.Raise(DISPID_Reminder, {}), S_OK);
  EXPECT_EQ(app.Raise(DISPID_OptionsPagesAdd, {}), S_OK);
  EXPECT_TRUE(calls.events.empty());
  EXPECT_EQ(cancel, VARIANT_FALSE);

  // A sink called with no DISPPARAMS at all.
  ComPtr<IDispatch> sink = app.Events().Sinks().front();
  for (DISPID id : {DISPID_ItemSend, DISPID_Reminder, DISPID_OptionsPagesAdd})
    EXPECT_EQ(sink->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_TRUE(calls.events.empty());
  // Events without arguments do not need any.
  EXPECT_EQ(sink->Invoke(DISPID_Quit, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(calls.events, std::vector<std::string>{"Quit"});
}

TEST_F(ApplicationEvents, AnArgumentOfTheWrongTypeCallsNoHandlerAndLeavesCancel) {
  TOutlookApplication events(app.Dispatch());
  FillEverySlot(events, calls);

  VARIANT text;
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(L"item");
  VARIANT number;
  number.vt = VT_I4;
  number.lVal = 1;
  VARIANT null;
  null.vt = VT_NULL;
  // Shared by the cases that pass Cancel by reference, so a write by any of them shows in the
  // check after the loop.
  VARIANT_BOOL cancel = VARIANT_FALSE;
  VARIANT cancelByValue;
  cancelByValue.vt = VT_BOOL;
  cancelByValue.boolVal = VARIANT_FALSE;
  VARIANT cancelAsText;
  cancelAsText.vt = VT_BSTR | VT_BYREF;
  cancelAsText.pbstrVal = &text.bstrVal;

  struct Case {
    const char* what;
    DISPID id;
    std::vector<VARIANT> arguments;
  };
  const std::vector<Case> cases = {
      {"item as text", DISPID_ItemSend, {CancelReference(cancel), text}},
      {"item as number", DISPID_ItemSend, {CancelReference(cancel), number}},
      {"item null", DISPID_ItemSend, {CancelReference(cancel), null}},
      {"Cancel by value", DISPID_ItemSend, {cancelByValue, ByValue(&item)}},
      {"Cancel as text", DISPID_ItemSend, {cancelAsText, ByValue(&item)}},
      {"reminder item as text", DISPID_Reminder, {text}},
      {"pages as number", DISPID_OptionsPagesAdd, {number}},
      // The Application is an object, but no PropertyPages.
      {"pages not PropertyPages", DISPID_OptionsPagesAdd, {ByValue(app.Dispatch())}},
      {"pages an item", DISPID_OptionsPagesAdd, {ByValue(&item)}},
  };
  // Copied so that each round has its own non-const arguments. The copy is shallow: the string,
  // the item and cancel behind the variants are still shared, which is why the string is freed
  // once, after the loop.
  for (Case c : cases) {
    EXPECT_EQ(app.Raise(c.id, c.arguments), S_OK) << c.what;
    EXPECT_TRUE(calls.events.empty()) << c.what;
  }
  EXPECT_EQ(cancel, VARIANT_FALSE);
  EXPECT_EQ(item.References(), 0);
  EXPECT_EQ(app.References(), 1);  // the wrapper's own
  SysFreeString(text.bstrVal);
}

TEST_F(ApplicationEvents, AFailingHandlerEndsTheEventQuietlyAndCancelKeepsItsValue) {
  TOutlookApplication events(app.Dispatch());
  events.OnItemSend = [](TOutlookApplication&, IDispatch*, int16_t& cancel) {
    // Written before the throw, to show that the value reaches the caller's Cancel only when the
    // handler returns normally.
    cancel = -1;
    throw std::runtime_error("handler failed");
  };
  // An int, not a std::exception, so there is no message to read and the trace uses its fixed text
  // instead.
  events.OnOptionsPagesAdd = [](TOutlookApplication&, PropertyPages*) { throw 42; };
  VARIANT_BOOL cancel = VARIANT_FALSE;
  pravel::test::DebugOutput trace;
  EXPECT_EQ(app.ItemSend(&item, cancel), S_OK);
  EXPECT_EQ(cancel, VARIANT_FALSE);
  standin::OptionsPages pages;
  EXPECT_EQ(app.OptionsPagesAdd(&pages), S_OK);
  EXPECT_EQ(item.References(), 0);
  EXPECT_EQ(pages.References(), 0);
  // Each failure swallowed is one trace line.
  EXPECT_EQ(trace.Lines(), (std::vector<std::string>{
                               "Pravel: an Outlook event failed (HRESULT 0x8000FFFF): handler failed\n",
                               "Pravel: an Outlook event failed (HRESULT 0x8000FFFF): an exception that is not a "
                               "std::exception\n"}));
}

TEST_F(ApplicationEvents, InterfaceArgumentsAreLentForTheCallOnly) {
  standin::OptionsPages pages;
  long pagesDuringCall = 0;
  {
    TOutlookApplication events(app.Dispatch());
    FillEverySlot(events, calls, &item);
    events.OnOptionsPagesAdd = [&](TOutlookApplication&, PropertyPages*) { pagesDuringCall = pages.References(); };
    VARIANT_BOOL cancel = VARIANT_FALSE;
    app.ItemSend(&item, cancel);
    app.OptionsPagesAdd(&pages);
    app.Reminder(&item);
  }
  // At least one, not an exact number: the event may hold several references, but all must be gone
  // by the end, as the zeros below check.
  EXPECT_GE(calls.itemReferencesDuringCall, 1);
  EXPECT_GE(pagesDuringCall, 1);
  EXPECT_EQ(item.References(), 0);
  EXPECT_EQ(pages.References(), 0);
}

TEST_F(ApplicationEvents, DestructionUnadvisesAndReleasesEveryReference) {
  auto events = std::make_unique<TOutlookApplication>(app.Dispatch());
  FillEverySlot(*events, calls);
  EXPECT_EQ(app.References(), 1);
  ComPtr<IDispatch> sink = app.Events().Sinks().front();
  // The wrapper's, the connection's and this test's.
  EXPECT_EQ(CountReferences(sink.Get()), 3);

  // A spare reference, so that one released too often would show as a count
  // instead of freeing the sink under the test.
  ComPtr<IDispatch> spare = sink;
  // The second call must find nothing left to undo, and so must the destructor later:
  // UnadviseCalls stays at 1.
  events->Detach();
  events->Detach();
  EXPECT_EQ(app.Events().UnadviseCalls(), 1);
  EXPECT_EQ(app.Events().Connections(), 0u);
  EXPECT_EQ(app.References(), 0);
  events.reset();
  EXPECT_EQ(app.References(), 0);
  EXPECT_EQ(app.Events().UnadviseCalls(), 1);
  // Four references counting the spare, less the wrapper's and the connection's, leaves the two
  // held by this test.
  EXPECT_EQ(CountReferences(sink.Get()), 2);

  // An event that still reaches the sink goes to no handler.
  EXPECT_EQ(sink->Invoke(DISPID_Quit, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_TRUE(calls.events.empty());
}

TEST_F(ApplicationEvents, AFailedAdviseMeansNoEventsAndNoUnadvise) {
  // Set before the wrapper is built, because its constructor is what calls Advise.
  app.Events().FailAdvise(E_OUTOFMEMORY);
  {
    TOutlookApplication events(app.Dispatch());
    FillEverySlot(events, calls);
    EXPECT_EQ(app.Events().AdviseCalls(), 1);
    EXPECT_EQ(app.Events().Connections(), 0u);
    EXPECT_EQ(app.Quit(), S_OK);
    // The wrapper still keeps its reference to the Application without a connection, and gives it
    // up on destruction.
    EXPECT_EQ(app.References(), 1);
  }
  EXPECT_TRUE(calls.events.empty());
  EXPECT_EQ(app.Events().UnadviseCalls(), 0);
  EXPECT_EQ(app.References(), 0);
}

TEST_F(ApplicationEvents, AnObjectWithoutConnectionPointsGivesNoEventsAndIsReleased) {
  {
    // LentObject answers only IUnknown and IDispatch, so a query for a connection point container
    // fails. The wrapper holds the object all the same.
    TOutlookApplication events(&item);
    EXPECT_EQ(item.References(), 1);
  }
  EXPECT_EQ(item.References(), 0);
}

TEST_F(ApplicationEvents, AFailedUnadviseLeavesTheSinkWithOutlookCutOffFromTheWrapper) {
  app.Events().FailUnadvise(E_FAIL);
  {
    TOutlookApplication events(app.Dispatch());
    FillEverySlot(events, calls);
  }
  EXPECT_EQ(app.Events().UnadviseCalls(), 1);
  // The connection survives the wrapper, so the sink can still be called after the handlers' owner
  // is gone. The events raised below must therefore find no slot, take no reference and leave
  // Cancel alone.
  ASSERT_EQ(app.Events().Connections(), 1u);
  EXPECT_EQ(app.References(), 0);
  ComPtr<IDispatch> sink = app.Events().Sinks().front();
  // Only the connection and this test hold it.
  EXPECT_EQ(CountReferences(sink.Get()), 2);

  standin::OptionsPages pages;
  VARIANT_BOOL cancel = VARIANT_FALSE;
  EXPECT_EQ(app.ItemSend(&item, cancel), S_OK);
  EXPECT_EQ(app.OptionsPagesAdd(&pages), S_OK);
  EXPECT_EQ(app.Reminder(&item), S_OK);
  EXPECT_EQ(app.NewMail(), S_OK);
  EXPECT_EQ(app.Startup(), S_OK);
  EXPECT_EQ(app.Quit(), S_OK);
  EXPECT_EQ(app.Raise(-1, {}), S_OK);
  EXPECT_TRUE(calls.events.empty());
  EXPECT_EQ(cancel, VARIANT_FALSE);
  EXPECT_EQ(item.References(), 0);
}

TEST_F(ApplicationEvents, AttachingAgainMovesTheConnection) {
  // Declared before the wrapper, so that it is destroyed after it and the last Unadvise has an
  // object to reach.
  standin::Application other;
  TOutlookApplication events(app.Dispatch());
  FillEverySlot(events, calls);
  events.Attach(other.Dispatch());
  EXPECT_EQ(app.Events().Connections(), 0u);
  EXPECT_EQ(app.References(), 0);
  EXPECT_EQ(other.Events().Connections(), 1u);
  EXPECT_EQ(other.References(), 1);
  app.Quit();
  EXPECT_TRUE(calls.events.empty());
  other.Quit();
  EXPECT_EQ(calls.events, std::vector<std::string>{"Quit"});
}

TEST_F(ApplicationEvents, AHandlerMayDestroyTheWrapperDuringItsEvent) {
  auto events = std::make_unique<TOutlookApplication>(app.Dispatch());
  std::string seen;
  events->OnItemSend = [&](TOutlookApplication&, IDispatch*, int16_t& cancel) {
    // The running closure lives in a slot of the wrapper destroyed here. The two writes after it
    // work only because the call keeps the closure and the cancel variable alive until the handler
    // returns.
    events.reset();
    seen = "ItemSend";
    cancel = -1;
  };
  VARIANT_BOOL cancel = VARIANT_FALSE;
  EXPECT_EQ(app.ItemSend(&item, cancel), S_OK);
  EXPECT_EQ(seen, "ItemSend");
  EXPECT_EQ(cancel, VARIANT_TRUE);
  EXPECT_EQ(app.Events().Connections(), 0u);
  EXPECT_EQ(app.References(), 0);
  EXPECT_EQ(item.References(), 0);
}

}  // namespace
}  // namespace pravel
