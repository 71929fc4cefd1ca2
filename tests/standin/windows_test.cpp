// The stand-in's windows as an add-in meets them: the Inspectors and
// NewInspector, an Inspector's CurrentItem, EditorType, command bars and
// events, the buttons an add-in adds and their Click on every button of a
// tag, closing, sending from a window, and the failures planned for them.
#include <gtest/gtest.h>
#include <olectl.h>

#include <memory>
#include <string>
#include <vector>

#include "hostapi/Office_TLB.h"
#include "hostapi/Outlook_TLB.h"
#include "shared/win/dispatch.h"
#include "shared/win/variant.h"
#include "standin/application.h"
#include "standin/mail_item.h"
#include "tests/standin/recording_sink.h"
#include "tests/support/com_calls.h"

namespace pravel::test {
namespace {

using standin::Application;
using standin::CommandBarButton;
using standin::Inspector;
using standin::InspectorOptions;
using standin::MailItem;
using standin::OutlookVersion;

// The add-in's road to a new button: CommandBars("Standard").Controls.Add(1, , , , Temporary).
IDispatch* AddButton(IDispatch* window, bool temporary = true) {
  // Each Variant here holds the reference behind the pointer that the next call uses, so it needs
  // a name that lasts to the end of the function. When the function returns, they all let go.
  const Variant bars = GetProperty(window, L"CommandBars");
  const Variant standard = CallMethod(AsDispatch(bars), L"Item", Variant::FromAnsi("Standard"));
  const Variant controls = GetProperty(AsDispatch(standard), L"Controls");
  // The three missing arguments hold the places of Id, Parameter and Before, so that the flag
  // lands in the fifth place, Temporary.
  const Variant button =
      CallMethod(AsDispatch(controls), L"Add", Variant(msoControlButton), Variant::Missing(), Variant::Missing(), Variant::Missing(), Variant::FromBool(temporary));
  // The stand-in keeps its objects: the pointer stays good.
  return AsDispatch(button);
}

// Connects the sink to the object's connection point for one event interface and returns the
// cookie that Unadvise wants back. Each step goes through Check, so a refusal reaches the caller
// as a failure: FindConnectionPoint refuses an interface the object does not raise, and Advise
// refuses a sink that does not answer the interface.
DWORD Advise(IDispatch* object, const IID& events, RecordingSink& sink) {
  auto container = ComPtr<IConnectionPointContainer>::Query(object);
  ComPtr<IConnectionPoint> point;
  Check(container->FindConnectionPoint(events, point.Put()));
  DWORD cookie = 0;
  Check(point->Advise(static_cast<IDispatch*>(&sink), &cookie));
  return cookie;
}

// Sinks outlive the Application that holds them.
class Sinks {
 public:
  // Each sink has its own place on the heap, so the reference returned stays good when a later
  // Make lets the vector grow.
  RecordingSink& Make(const IID& events) {
    sinks_.push_back(std::make_unique<RecordingSink>(events));
    return *sinks_.back();
  }

 private:
  std::vector<std::unique_ptr<RecordingSink>> sinks_;
};

// Members are destroyed in reverse order: the item, then the Application, then the sinks. Many
// tests end with sinks still advised, so the sinks must stay declared before the Application.
class Windows : public testing::Test {
 protected:
  // Opens a window on the fixture's one item. Tests that want a second window with another item
  // call OpenInspector with a new MailItem instead.
  Inspector& Open(InspectorOptions options = {}) { return app.OpenInspector(item, options); }

  Sinks sinks;
  Application app;
  ComPtr<MailItem> item = MailItem::Create();
};

// Follows one window from opening to closing with two sinks: the first sits on the collection, and
// the second is put on the window from inside the first one's handler.
TEST_F(Windows, OpeningRaisesNewInspectorWithTheWindowThenActivateAndClosingRaisesClose) {
  RecordingSink& inspectors = sinks.Make(DIID_InspectorsEvents);
  RecordingSink& window = sinks.Make(DIID_InspectorEvents);
  const Variant collection = GetProperty(app.Dispatch(), L"Inspectors");
  Advise(AsDispatch(collection), DIID_InspectorsEvents, inspectors);
  // As an add-in does: it advises on the new window while NewInspector is on its way.
  inspectors.onEvent = [&](DISPID, DISPPARAMS& params) {
    // The window is the event's only argument. Activate is raised before Open returns, so a sink
    // advised after Open would miss it and the count of one below would fail.
    Advise(params.rgvarg[0].pdispVal, DIID_InspectorEvents, window);
  };

  Inspector& opened = Open();
  ASSERT_EQ(inspectors.events.size(), 1u);
  EXPECT_EQ(inspectors.events[0].id, DISPID_NewInspector);
  ASSERT_EQ(inspectors.events[0].arguments.size(), 1u);
  EXPECT_EQ(inspectors.events[0].arguments[0].type, VT_DISPATCH);
  // COM promises one fixed pointer per object only for IUnknown, so objects are compared by
  // identity and not by whichever interface pointer is at hand.
  EXPECT_EQ(Identity(inspectors.events[0].arguments[0].object), Identity(opened.Dispatch()));
  ASSERT_EQ(window.events.size(), 1u);
  EXPECT_EQ(window.events[0].id, DISPID_InspectorActivate);

  IDispatch* inspectorsObject = AsDispatch(collection);
  EXPECT_EQ(AsLong(GetProperty(inspectorsObject, L"Count")), 1);
  // The collection counts from 1, so with one window open 1 is the only good index. Once the
  // window is closed the same index gives DISP_E_BADINDEX.
  const Variant first = CallMethod(inspectorsObject, L"Item", 1L);
  EXPECT_EQ(Identity(AsDispatch(first)), Identity(opened.Dispatch()));
  const Variant current = GetProperty(opened.Dispatch(), L"CurrentItem");
  EXPECT_EQ(Identity(AsDispatch(current)), Identity(item.Get()));
  EXPECT_EQ(AsLong(GetProperty(AsDispatch(current), L"Class")), olMail);
  EXPECT_FALSE(GetProperty(AsDispatch(current), L"Sent").Get().boolVal);

  app.CloseInspector(opened);
  // Activate was the first event, so closing must add exactly one more.
  ASSERT_EQ(window.events.size(), 2u);
  EXPECT_EQ(window.events[1].id, DISPID_InspectorClose);
  EXPECT_TRUE(window.events[1].arguments.empty());
  // The window let its item go, left the collection and answers nothing more.
  EXPECT_FALSE(opened.IsOpen());
  EXPECT_EQ(opened.Item(), nullptr);
  EXPECT_EQ(AsLong(GetProperty(inspectorsObject, L"Count")), 0);
  // The Inspector object outlives its window: the reference may still be used, and a call on it
  // fails with E_FAIL.
  EXPECT_EQ(FailureOf([&] { GetProperty(opened.Dispatch(), L"CurrentItem"); }), E_FAIL);
  EXPECT_EQ(FailureOf([&] { CallMethod(inspectorsObject, L"Item", 1L); }), DISP_E_BADINDEX);
  // Closing a closed window does nothing: the sink still holds two events, Activate and Close, and
  // no second Close.
  app.CloseInspector(opened);
  EXPECT_EQ(window.events.size(), 2u);

  // The sinks are still advised; the add-in would unadvise them.
  EXPECT_EQ(app.Windows().Events().Connections(), 1u);
  EXPECT_EQ(opened.Events().Connections(), 1u);
}

TEST_F(Windows, AnUnadvisedSinkHearsNothingMore) {
  RecordingSink& inspectors = sinks.Make(DIID_InspectorsEvents);
  const DWORD cookie = Advise(app.Windows().Dispatch(), DIID_InspectorsEvents, inspectors);
  Open();
  EXPECT_EQ(app.Windows().Events().Unadvise(cookie), S_OK);
  Open();
  // The one event comes from the first window. The second opened after Unadvise and adds none.
  EXPECT_EQ(inspectors.events.size(), 1u);
  // Unadvise gave back the reference that Advise had taken, so the count is at zero again.
  EXPECT_EQ(inspectors.References(), 0);
  // A sink must answer the event interface, as Outlook asks.
  RecordingSink& other = sinks.Make(DIID_ApplicationEvents);
  EXPECT_EQ(FailureOf([&] { Advise(app.Windows().Dispatch(), DIID_InspectorsEvents, other); }),
            CONNECT_E_CANNOTCONNECT);
  // The events are found by their interface only.
  EXPECT_EQ(FailureOf([&] { Advise(app.Windows().Dispatch(), DIID_InspectorEvents, other); }),
            CONNECT_E_NOCONNECTION);
}

// Each case opens two windows in an Application of its own and reads the editor from the first. A
// button added to the first window then shows whether the second has the same bars: its count is 1
// if they are shared and 0 if not.
TEST_F(Windows, TheEditorFollowsTheOutlookAndTheBodyAndWordSharesItsBarsBefore2007) {
  struct Case {
    const char* name;
    OutlookVersion version;
    long bodyFormat;
    // The editor asked for when the window opens. With 0 the version and the body decide: a rich
    // text body in 2002 gives olEditorRTF, while 2007 gives olEditorWord even for plain text.
    long asked;
    long editor;
    // True where both windows must hand out the very same CommandBars object. That takes Word as
    // the editor in a version before 2007; in 2007 Word is the editor too, yet each window has its
    // own bars.
    bool sharedBars;
  };
  const Case cases[] = {
      {"2000, plain text", OutlookVersion::k2000, standin::kPlainBody, 0, olEditorText, false},
      {"2002, HTML", OutlookVersion::k2002, standin::kHtmlBody, 0, olEditorHTML, false},
      {"2002, rich text", OutlookVersion::k2002, standin::kRichTextBody, 0, olEditorRTF, false},
      {"2002, Word as editor", OutlookVersion::k2002, standin::kHtmlBody, olEditorWord, olEditorWord, true},
      {"2000, Word as editor", OutlookVersion::k2000, standin::kPlainBody, olEditorWord, olEditorWord, true},
      {"2007, always Word", OutlookVersion::k2007, standin::kPlainBody, 0, olEditorWord, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Application outlook;
    outlook.ActAs(c.version);
    // The fixture's item is used again in every round, so its body format has to be set anew for
    // each case.
    item->SetBody(c.bodyFormat, "");
    Inspector& one = outlook.OpenInspector(item, {.editorType = c.asked});
    Inspector& two = outlook.OpenInspector(MailItem::Create(), {.editorType = c.asked});
    EXPECT_EQ(AsLong(GetProperty(one.Dispatch(), L"EditorType")), c.editor);
    const Variant bars = GetProperty(one.Dispatch(), L"CommandBars");
    const Variant otherBars = GetProperty(two.Dispatch(), L"CommandBars");
    EXPECT_EQ(AsDispatch(bars) == AsDispatch(otherBars), c.sharedBars);
    AddButton(one.Dispatch());
    EXPECT_EQ(two.Buttons().size(), c.sharedBars ? 1u : 0u);
  }
}

// Writes the properties through IDispatch, then reads them back both that way and through the
// CommandBarButton itself. The two views must agree, because other tests set a property on one
// side and check it on the other.
TEST_F(Windows, AButtonAsTheAddInMakesIt) {
  Inspector& window = Open();
  IDispatch* button = AddButton(window.Dispatch());
  PutProperty(button, L"Caption", Variant::FromAnsi("Compress Attachments"));
  PutProperty(button, L"Style", Variant(msoButtonIconAndCaption));
  PutProperty(button, L"State", Variant(msoButtonDown));
  PutProperty(button, L"Tag", Variant::FromAnsi("Pravel 1"));
  EXPECT_EQ(AsAnsiString(GetProperty(button, L"Caption")), "Compress Attachments");
  EXPECT_EQ(AsLong(GetProperty(button, L"Style")), msoButtonIconAndCaption);
  EXPECT_EQ(AsLong(GetProperty(button, L"State")), msoButtonDown);
  EXPECT_EQ(AsAnsiString(GetProperty(button, L"Tag")), "Pravel 1");

  ASSERT_EQ(window.Buttons().size(), 1u);
  CommandBarButton& seen = *window.Buttons()[0];
  EXPECT_EQ(seen.Dispatch(), button);
  EXPECT_EQ(seen.Caption(), "Compress Attachments");
  EXPECT_EQ(seen.State(), msoButtonDown);
  EXPECT_EQ(seen.Tag(), "Pravel 1");
  // AddButton passes true for Temporary unless told otherwise.
  EXPECT_TRUE(seen.Temporary());

  struct Refused {
    const wchar_t* property;
    long value;
  };
  // State has three values: msoButtonUp is 0, msoButtonDown is -1 and msoButtonMixed is 2. So 1 is
  // refused although it lies between two good ones, and for Style both a value too high and a
  // negative one are refused.
  for (const Refused& r : {Refused{L"State", 1}, Refused{L"State", 5}, Refused{L"Style", 9}, Refused{L"Style", -1}}) {
    EXPECT_EQ(FailureOf([&] { PutProperty(button, r.property, Variant(r.value)); }), E_INVALIDARG) << r.value;
  }
  // After the refusals the button still takes each of the three good states.
  for (long state : {msoButtonUp, msoButtonMixed, msoButtonDown}) {
    PutProperty(button, L"State", Variant(state));
    EXPECT_EQ(seen.State(), state);
  }
}

TEST_F(Windows, CommandBarsAndControlsAnswerAsOfficeDoes) {
  Inspector& window = Open();
  const Variant bars = GetProperty(window.Dispatch(), L"CommandBars");
  IDispatch* collection = AsDispatch(bars);
  // CommandBars("Standard"): the collection's default member, letter case ignored.
  Variant name = Variant::FromAnsi("standard");
  // One positional argument and no named ones. The structure only points at the Variant, so name
  // must live until Invoke has returned.
  DISPPARAMS params{name.Ptr(), nullptr, 1, 0};
  Variant standard;
  // The helpers find a member by its name. The default member is reached by its id, DISPID_VALUE,
  // so this call goes straight to Invoke.
  ASSERT_EQ(collection->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYGET, &params, standard.Put(), nullptr,
                               nullptr),
            S_OK);
  EXPECT_EQ(AsAnsiString(GetProperty(AsDispatch(standard), L"Name")), "Standard");
  EXPECT_EQ(AsAnsiString(GetProperty(AsDispatch(CallMethod(collection, L"Item", 1L)), L"Name")), "Menu Bar");
  EXPECT_EQ(FailureOf([&] { CallMethod(collection, L"Item", Variant::FromAnsi("No Such Bar")); }), E_INVALIDARG);

  const Variant controls = GetProperty(AsDispatch(standard), L"Controls");
  IDispatch* list = AsDispatch(controls);
  IDispatch* last = AsDispatch(CallMethod(list, L"Add", Variant(msoControlButton)));
  // Before 1: at the front.
  IDispatch* first = AsDispatch(CallMethod(list, L"Add", Variant(msoControlButton), Variant::Missing(), Variant::Missing(), 1L));
  EXPECT_EQ(AsLong(GetProperty(list, L"Count")), 2);
  // The button added second took position 1 and moved the earlier one to 2.
  EXPECT_EQ(AsDispatch(CallMethod(list, L"Item", 1L)), first);
  EXPECT_EQ(AsDispatch(CallMethod(list, L"Item", 2L)), last);
  // Both buttons were added without the Temporary argument, and leaving it out means a lasting
  // button.
  EXPECT_FALSE(window.Buttons()[0]->Temporary());
  // Only buttons of the add-in's own.
  const long popup = 10;
  EXPECT_EQ(FailureOf([&] { CallMethod(list, L"Add", Variant(popup)); }), E_INVALIDARG);
  // The second argument is Id, which names a built-in control. Neither this call nor the one for a
  // popup may leave anything behind, so Count is still 2 afterwards.
  EXPECT_EQ(FailureOf([&] { CallMethod(list, L"Add", Variant(msoControlButton), 4L); }), E_INVALIDARG);
  EXPECT_EQ(AsLong(GetProperty(list, L"Count")), 2);
}

TEST_F(Windows, DeleteTakesTheButtonOff) {
  Inspector& window = Open();
  IDispatch* button = AddButton(window.Dispatch());
  // Taken before Delete, because the button then leaves Buttons(). The object itself lives on,
  // marked as deleted, and refuses property calls and clicks with E_FAIL.
  CommandBarButton& made = *window.Buttons()[0];
  CallMethod(button, L"Delete");
  EXPECT_TRUE(window.Buttons().empty());
  EXPECT_TRUE(made.Deleted());
  EXPECT_EQ(FailureOf([&] { GetProperty(button, L"Caption"); }), E_FAIL);
  EXPECT_EQ(app.Click(made), E_FAIL);
}

// Every button gets a window and a sink of its own, one button is clicked, and the sinks show who
// heard it. With the tags a, a, b and button 1 clicked, sinks 0 and 1 hear one Click each and sink
// 2 hears nothing, although no two of the buttons share a window.
TEST_F(Windows, ClickIsRaisedOnEveryButtonOfTheClickedOnesTag) {
  struct Case {
    const char* name;
    // One window per button, with that tag.
    std::vector<const char*> tags;
    // Index into tags of the button that is clicked; raised has one entry per tag in the same
    // order.
    size_t clicked;
    std::vector<bool> raised;
  };
  const Case cases[] = {
      {"one window", {"a"}, 0, {true}},
      {"a tag per window", {"a", "b", "c"}, 1, {false, true, false}},
      {"a tag shared", {"a", "a", "b"}, 1, {true, true, false}},
      {"no tags", {"", ""}, 0, {true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the Application and so destroyed after it, because these sinks are never
    // unadvised.
    Sinks caseSinks;
    Application outlook;
    std::vector<RecordingSink*> raised;
    std::vector<CommandBarButton*> buttons;
    for (const char* tag : c.tags) {
      Inspector& window = outlook.OpenInspector(MailItem::Create());
      IDispatch* button = AddButton(window.Dispatch());
      PutProperty(button, L"Tag", Variant::FromAnsi(tag));
      raised.push_back(&caseSinks.Make(DIID__CommandBarButtonEvents));
      Advise(button, DIID__CommandBarButtonEvents, *raised.back());
      buttons.push_back(window.Buttons()[0]);
    }
    EXPECT_EQ(outlook.Click(*buttons[c.clicked]), S_OK);
    for (size_t i = 0; i < raised.size(); ++i) {
      SCOPED_TRACE(i);
      ASSERT_EQ(raised[i]->events.size(), c.raised[i] ? 1u : 0u);
      // A sink that heard nothing has no first event to look at.
      if (!c.raised[i]) continue;
      const RecordingSink::Event& click = raised[i]->events[0];
      EXPECT_EQ(click.id, DISPID_Click);
      // The recorded arguments stand in the order of the event's declaration, Ctrl and then
      // CancelDefault, whereas DISPPARAMS carries them last first.
      ASSERT_EQ(click.arguments.size(), 2u);
      // Ctrl: the button clicked, whichever button the sink is on.
      EXPECT_EQ(click.arguments[0].type, VT_DISPATCH);
      EXPECT_EQ(click.arguments[0].object, buttons[c.clicked]->Dispatch());
      EXPECT_FALSE(click.arguments[0].byReference);
      // CancelDefault: false, by reference.
      EXPECT_EQ(click.arguments[1].type, VT_BOOL);
      EXPECT_FALSE(click.arguments[1].boolean);
      EXPECT_TRUE(click.arguments[1].byReference);
    }
  }
}

// Neither button is given a Tag, so they count as sharing one and a click on the first would reach
// the second too. Its sink is still advised when the click comes, so only the deletion keeps it
// silent.
TEST_F(Windows, ADeletedButtonOfTheTagHearsNoClick) {
  RecordingSink& kept = sinks.Make(DIID__CommandBarButtonEvents);
  RecordingSink& deleted = sinks.Make(DIID__CommandBarButtonEvents);
  Inspector& one = Open();
  Inspector& two = app.OpenInspector(MailItem::Create());
  Advise(AddButton(one.Dispatch()), DIID__CommandBarButtonEvents, kept);
  IDispatch* gone = AddButton(two.Dispatch());
  Advise(gone, DIID__CommandBarButtonEvents, deleted);
  CallMethod(gone, L"Delete");
  app.Click(*one.Buttons()[0]);
  EXPECT_EQ(kept.events.size(), 1u);
  EXPECT_TRUE(deleted.events.empty());
}

TEST_F(Windows, AWindowsOwnBarsGoWithItAndLastingButtonsComeBackOnTheNext) {
  // No editor is asked for, so under 2002 it is not Word, and the bars belong to the window and
  // end with it.
  app.ActAs(OutlookVersion::k2002);
  Inspector& first = Open();
  IDispatch* temporary = AddButton(first.Dispatch(), true);
  IDispatch* lasting = AddButton(first.Dispatch(), false);
  PutProperty(temporary, L"Tag", Variant::FromAnsi("t"));
  PutProperty(lasting, L"Caption", Variant::FromAnsi("Left Behind"));
  PutProperty(lasting, L"Tag", Variant::FromAnsi("l"));
  // A copy of the pointers, taken while the window still lists its buttons. The objects can be
  // asked after the window has closed.
  const std::vector<CommandBarButton*> made = first.Buttons();
  app.CloseInspector(first);
  EXPECT_TRUE(made[0]->Deleted());
  EXPECT_TRUE(made[1]->Deleted());
  // Both buttons are deleted with the window, but only the lasting one, with the tag l, is saved.
  // The temporary one, t, is gone for good.
  ASSERT_EQ(app.Windows().Saved().size(), 1u);
  EXPECT_EQ(app.Windows().Saved()[0].where, "Outlook");
  EXPECT_EQ(app.Windows().Saved()[0].tag, "l");

  Inspector& next = app.OpenInspector(MailItem::Create());
  ASSERT_EQ(next.Buttons().size(), 1u);
  EXPECT_EQ(next.Buttons()[0]->Caption(), "Left Behind");
  EXPECT_EQ(next.Buttons()[0]->Tag(), "l");
  // The button comes back with its caption and tag but with no sink on it, so whoever wants its
  // clicks has to advise again.
  EXPECT_EQ(next.Buttons()[0]->Events().Connections(), 0u);
}

// The counterpart of the test before: here the bars belong to Word and not to a window, so closing
// windows deletes nothing and saves nothing. Both happen when Word ends.
TEST_F(Windows, WordsBarsOutliveItsWindowsAndKeepLastingButtonsInItsTemplate) {
  app.ActAs(OutlookVersion::k2002);
  Inspector& one = Open({.editorType = olEditorWord});
  Inspector& two = app.OpenInspector(MailItem::Create(), {.editorType = olEditorWord});
  PutProperty(AddButton(one.Dispatch(), true), L"Tag", Variant::FromAnsi("one"));
  PutProperty(AddButton(two.Dispatch(), false), L"Tag", Variant::FromAnsi("two"));
  // The buttons were added through different windows, yet both are on the one shared bar, so
  // either window lists two.
  EXPECT_EQ(one.Buttons().size(), 2u);
  app.CloseInspector(one);
  app.CloseInspector(two);
  // Word still runs: what the add-in left is on its bars.
  const std::vector<CommandBarButton*> left = app.Windows().WordBars().Find("Standard")->Buttons();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_TRUE(app.Windows().Saved().empty());
  app.EndWord();
  EXPECT_TRUE(left[0]->Deleted());
  EXPECT_TRUE(left[1]->Deleted());
  // Ending Word deletes both buttons but saves only the lasting one, with the tag two, and notes
  // Word as the place.
  ASSERT_EQ(app.Windows().Saved().size(), 1u);
  EXPECT_EQ(app.Windows().Saved()[0].where, "Word");
  EXPECT_EQ(app.Windows().Saved()[0].tag, "two");
}

// Each case breaks one step of AddButton's road. The step's own error must reach the caller, and
// the window must be left without a button.
TEST_F(Windows, AWindowWithoutCommandBarsOrAFailingStepGetsNoButton) {
  struct Case {
    const char* name;
    bool commandBars;
    // The call that is to fail, named as the call log names it. The case without command bars
    // plans no fault, since there the window itself lacks the property.
    const char* member;
    HRESULT hr;
  };
  const Case cases[] = {
      {"an Outlook without command bars", false, "", DISP_E_UNKNOWNNAME},
      {"CommandBars fails", true, "Inspector.CommandBars", E_FAIL},
      {"no Standard bar", true, "CommandBars.Item", E_INVALIDARG},
      {"Controls fails", true, "CommandBar.Controls", E_ACCESSDENIED},
      {"Controls.Add fails", true, "Controls.Add", E_OUTOFMEMORY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Application outlook;
    // Planned before the window opens. Opening does not use the fault up, so it is still there for
    // AddButton to meet.
    if (*c.member) outlook.PlanFault({.member = c.member, .hr = c.hr});
    Inspector& window = outlook.OpenInspector(item, {.commandBars = c.commandBars});
    EXPECT_EQ(FailureOf([&] { AddButton(window.Dispatch()); }), c.hr);
    EXPECT_TRUE(window.Buttons().empty());
    // The fault was for one call: the next one works.
    if (*c.member) {
      // FailureOf gives S_OK when the call goes through.
      EXPECT_EQ(FailureOf([&] { AddButton(window.Dispatch()); }), S_OK);
    }
  }
}

TEST_F(Windows, EveryCallIsLoggedAndTheReferencesCounted) {
  Inspector& window = Open();
  // Empties the log after opening, so that the comparison below sees the calls of AddButton alone.
  app.ClearCalls();
  IDispatch* button = AddButton(window.Dispatch());
  EXPECT_EQ(app.Calls(), (std::vector<std::string>{"Inspector.CommandBars", "CommandBars.Item", "CommandBar.Controls",
                                                   "Controls.Add"}));
  // Everything the road took was let go again.
  EXPECT_EQ(app.WindowReferences(), 0);
  // The pointer from AddButton carries no reference of its own, so the count starts at 0 and this
  // call makes it 1, both on the button and in the Application's total.
  button->AddRef();
  EXPECT_EQ(window.Buttons()[0]->References(), 1);
  EXPECT_EQ(app.WindowReferences(), 1);
  button->Release();
  EXPECT_EQ(app.WindowReferences(), 0);
}

// Runs the same send twice, first let through and then cancelled by the sink. Both sinks write to
// one list, which shows the order across two objects.
TEST_F(Windows, SendingFromAWindowClosesItUnlessTheSendIsCancelled) {
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "sent");
    Sinks caseSinks;
    Application outlook;
    std::vector<std::string> order;
    RecordingSink& application = caseSinks.Make(DIID_ApplicationEvents);
    RecordingSink& window = caseSinks.Make(DIID_InspectorEvents);
    application.onEvent = [&](DISPID id, DISPPARAMS& params) {
      // Other application events may have other arguments, so the flag is written only for
      // ItemSend. DISPPARAMS runs from last to first: Cancel is rgvarg[0], although the item is
      // arguments[0] in the recorded event.
      if (id != DISPID_ItemSend) return;
      order.push_back("ItemSend");
      *params.rgvarg[0].pboolVal = cancel ? VARIANT_TRUE : VARIANT_FALSE;
    };
    window.onEvent = [&](DISPID id, DISPPARAMS&) {
      if (id == DISPID_InspectorClose) order.push_back("Close");
    };
    Advise(outlook.Dispatch(), DIID_ApplicationEvents, application);
    Inspector& opened = outlook.OpenInspector(item);
    Advise(opened.Dispatch(), DIID_InspectorEvents, window);

    EXPECT_EQ(outlook.SendFrom(opened), !cancel);
    // ItemSend comes before Close, which is what lets a cancelled send leave the window open.
    EXPECT_EQ(order, (cancel ? std::vector<std::string>{"ItemSend"} : std::vector<std::string>{"ItemSend", "Close"}));
    EXPECT_EQ(opened.IsOpen(), cancel);
    EXPECT_EQ(outlook.Outbox().size(), cancel ? 0u : 1u);
    EXPECT_EQ(Identity(application.events[0].arguments[0].object), Identity(item.Get()));
  }
}

TEST_F(Windows, AReceivedMessageOpensForReading) {
  // Marked as sent before the window opens, so that it opens for reading and not for composing.
  item->SetSent(true);
  Inspector& window = Open();
  EXPECT_FALSE(window.Composing());
  const Variant current = GetProperty(window.Dispatch(), L"CurrentItem");
  EXPECT_TRUE(GetProperty(AsDispatch(current), L"Sent").Get().boolVal);
}

TEST_F(Windows, TheApplicationAnswersAsTheOutlookItIs) {
  struct Case {
    OutlookVersion version;
    const char* text;
  };
  for (const Case& c : {Case{OutlookVersion::k2000, "9.0.0.2711"}, Case{OutlookVersion::k2002, "10.0.0.2627"},
                        Case{OutlookVersion::k2007, "12.0.0.4518"}}) {
    // The same Application changes its version each round, and the Version property follows at
    // once.
    app.ActAs(c.version);
    EXPECT_EQ(AsAnsiString(GetProperty(app.Dispatch(), L"Version")), c.text);
  }
  // Written in lower case: member names are found without regard to case, and the answer is the
  // same collection object.
  const Variant collection = GetProperty(app.Dispatch(), L"inspectors");
  EXPECT_EQ(AsDispatch(collection), app.Windows().Dispatch());
}

}  // namespace
}  // namespace pravel::test
