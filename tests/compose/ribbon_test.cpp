// Outlook 2007, through the real add-in and the stand-in's Ribbon: the
// customUI document for a message being written and nothing for any other
// kind of window, GetCustomUI through the vtable and the dispatch, the
// callbacks found by name and called with each window's IRibbonControl, no
// command-bar button in such a host, and the choice kept on the item through
// PropertyAccessor across a save and a reopening.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PvOutlook_TLB.h"
#include "addin/message_choice.h"
#include "hostapi/Office_TLB.h"
#include "hostapi/Outlook_TLB.h"
#include "shared/statistics.h"
#include "shared/win/bstr.h"
#include "shared/win/text.h"
#include "shared/win/utf8.h"
#include "shared/win/variant.h"
#include "tests/compose/compose_fixture.h"

namespace pravel::test {
namespace {

using standin::RibbonWindowControl;

constexpr char kAddIn[] = "PvOutlook.Pravel";
constexpr char kCompose[] = "Microsoft.Outlook.Mail.Compose";
// The id of the toggle in the customUI document. The tests find and press the control by it, and
// the log shows it as the first argument of OnCompressAction.
constexpr char kToggle[] = "PravelCompress";

class Ribbon : public ComposeTest {
 protected:
  const RibbonWindowControl* Toggle(const Inspector& window) { return app.Ribbon().Find(window, kToggle); }
  // Matches a whole log line, with the add-in's name put in front:
  // OnCompressAction(PravelCompress, true) is looked for as PvOutlook.Pravel:
  // OnCompressAction(PravelCompress, true). A line that merely contains the entry does not count.
  bool Logged(const std::string& entry) {
    const auto& log = app.Ribbon().Log();
    return std::find(log.begin(), log.end(), std::string(kAddIn) + ": " + entry) != log.end();
  }
  // GetCustomUI through the vtable, and through the dispatch as member 1.
  std::wstring ByVtable(const wchar_t* ribbonId) {
    auto ribbon = ComPtr<IRibbonExtensibility>::Query(object.Get(), IID_IRibbonExtensibility);
    Bstr id(ribbonId);
    Bstr xml;
    EXPECT_EQ(ribbon->GetCustomUI(id.Get(), xml.Put()), S_OK);
    return std::wstring(xml.View());
  }
  // Takes the late-bound route: the name is turned into a DISPID, which must be the declared one,
  // and Invoke then gets the Ribbon id as its one positional argument. The tests hold the result
  // against ByVtable's, so both routes must give the same text.
  std::wstring ByDispatch(const wchar_t* ribbonId) {
    auto ribbon = ComPtr<IRibbonExtensibility>::Query(object.Get(), IID_IRibbonExtensibility);
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"GetCustomUI")};
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(ribbon->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, DISPID_GetCustomUI);
    Variant argument = Variant::FromWide(ribbonId);
    DISPPARAMS params{argument.Ptr(), nullptr, 1, 0};
    Variant xml;
    EXPECT_EQ(ribbon->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, xml.Put(), nullptr, nullptr), S_OK);
    EXPECT_EQ(xml.Get().vt, VT_BSTR);
    // The type is tested again because EXPECT_EQ does not stop the function, and bstrVal means
    // nothing for another type. The question mark then differs from the empty string that some
    // tests expect.
    return xml.Get().vt == VT_BSTR ? std::wstring(xml.Get().bstrVal, SysStringLen(xml.Get().bstrVal)) : L"?";
  }
};

TEST_F(Ribbon, TheComposeDocumentHoldsTheToggleAndItsCallbacks) {
  Connect(OutlookVersion::k2007);
  Inspector& window = app.OpenInspector(Message());
  const standin::RibbonCustomization* c = app.Ribbon().Customization(kAddIn, kCompose);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->hr, S_OK);
  // Read as Office reads it: well-formed, customUI in Office 2007's namespace.
  EXPECT_EQ(c->problem, "");
  // ASSERT rather than EXPECT, because the next line indexes the first control.
  ASSERT_EQ(c->ui.controls.size(), 1u);
  const standin::RibbonControlDefinition& toggle = c->ui.controls[0];
  EXPECT_EQ(toggle.kind, "toggleButton");
  EXPECT_EQ(toggle.id, kToggle);
  EXPECT_EQ(toggle.tab, "TabNewMailMessage");
  EXPECT_EQ(toggle.group, "Pravel");
  const std::pair<const char*, const char*> attributes[] = {
      {"label", "Compress Attachments"},    {"size", "large"},
      {"getPressed", "GetCompressPressed"}, {"onAction", "OnCompressAction"},
      {"getImage", "GetCompressImage"},
  };
  for (const auto& [name, value] : attributes) EXPECT_EQ(toggle.Attribute(name), value) << name;

  const RibbonWindowControl* shown = Toggle(window);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->pressed);
  EXPECT_TRUE(shown->picture);
  // The same document has to come by three ways: the vtable, the dispatch and the copy the host
  // kept. The host's copy is narrow text, hence the conversion to UTF-8.
  EXPECT_EQ(ByVtable(kRibbonMailCompose), ByDispatch(kRibbonMailCompose));
  EXPECT_EQ(WideToUtf8(ByVtable(kRibbonMailCompose)), c->xml);
}

TEST_F(Ribbon, EveryOtherRibbonIdGetsNothing) {
  Connect(OutlookVersion::k2007);
  const wchar_t* others[] = {L"Microsoft.Outlook.Mail.Read", L"Microsoft.Outlook.Contact",
                             L"Microsoft.Outlook.Appointment", L"Microsoft.Outlook.Explorer", L""};
  for (const wchar_t* id : others) {
    // id is a reference to the array element, so the subtraction gives its index, 0 for Mail.Read
    // and 4 for the empty id; a loop by value would take the address of a copy.
    SCOPED_TRACE(testing::Message() << static_cast<int>(&id - others));
    EXPECT_EQ(ByVtable(id), L"");
    EXPECT_EQ(ByDispatch(id), L"");
  }
  // A message received, opened: nothing of ours on its window.
  ComPtr<MailItem> received = Message();
  // Marked as sent before the window opens, so that the host asks for the reading Ribbon instead
  // of the compose one.
  received->SetSent(true);
  Inspector& reading = app.OpenInspector(received);
  const standin::RibbonCustomization* read = app.Ribbon().Customization(kAddIn, "Microsoft.Outlook.Mail.Read");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->hr, S_OK);
  EXPECT_EQ(read->xml, "");
  EXPECT_TRUE(app.Ribbon().Controls(reading).empty());
  EXPECT_TRUE(Buttons(reading).empty());
}

TEST_F(Ribbon, TheCallbacksAreFoundByNameAndEachPressFlipsItsOwnWindow) {
  // Each case opens two windows under one archive type and presses only in the first; the second
  // shows that a press stays in its own window. An odd number of presses reverses the starting
  // state and an even number restores it: from ZIP, one press gives false and two give true.
  struct Case {
    const char* name;
    const char* archiveType;
    // Presses in the first of two windows.
    int presses;
    bool pressed;
    Names first;
    // Counts only what a press left uncompressed: with Don't compress and no press both messages
    // go as they came and the count stays 0, while one press under ZIP makes it 1.
    uint64_t leftAsTheyCame;
  };
  const Case cases[] = {
      {"no press", "ZIP", 0, true, kCompressed, 0},
      {"one press: as it is", "ZIP", 1, false, kAsItCame, 1},
      {"two presses", "ZIP", 2, true, kCompressed, 0},
      {"Don't compress: not pressed", "Don't compress", 0, false, kAsItCame, 0},
      {"Don't compress, one press: ZIP", "Don't compress", 1, true, kCompressed, 0},
  };
  Connect(OutlookVersion::k2007);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stored before the windows open, because the toggle's starting state follows it. The counters
    // are cleared next so that each case begins from 0.
    StoreArchiveType(c.archiveType);
    statistics::Reset();
    ComPtr<MailItem> one = Message();
    ComPtr<MailItem> two = Message();
    Inspector& first = app.OpenInspector(one);
    Inspector& second = app.OpenInspector(two);
    const bool initial = std::string(c.archiveType) != "Don't compress";
    EXPECT_TRUE(Logged(std::string("GetCompressPressed(PravelCompress) = ") + (initial ? "true" : "false")));
    for (int i = 0; i < c.presses; ++i) EXPECT_TRUE(app.Ribbon().Press(first, kToggle));
    EXPECT_EQ(Toggle(first)->pressed, c.pressed);
    EXPECT_EQ(Toggle(second)->pressed, initial);
    // What the add-in answers when asked again is what the press made it.
    app.Ribbon().Refresh(first);
    app.Ribbon().Refresh(second);
    EXPECT_EQ(Toggle(first)->pressed, c.pressed);
    EXPECT_EQ(Toggle(second)->pressed, initial);
    EXPECT_TRUE(app.SendFrom(first));
    EXPECT_TRUE(app.SendFrom(second));
    EXPECT_EQ(one->DisplayNames(), c.first);
    EXPECT_EQ(two->DisplayNames(), initial ? kCompressed : kAsItCame);
    EXPECT_EQ(LeftAsTheyCame(), c.leftAsTheyCame);
  }
  EXPECT_TRUE(Logged("OnCompressAction(PravelCompress, false)"));
  EXPECT_TRUE(Logged("OnCompressAction(PravelCompress, true)"));
  for (const std::string& entry : app.Ribbon().Log()) EXPECT_EQ(entry.find("failed"), std::string::npos) << entry;
  for (const std::string& entry : app.Ribbon().Log()) EXPECT_EQ(entry.find("no callback"), std::string::npos) << entry;
}

TEST_F(Ribbon, ACallbackWithoutAComposeWindowFails) {
  Connect(OutlookVersion::k2007);
  auto callbacks = ComPtr<IPravelRibbon>::Query(object.Get(), IID_IPravelRibbon);
  // Starts as true, so that the false expected below proves the callback wrote the value even
  // while it refused the null control.
  VARIANT_BOOL pressed = VARIANT_TRUE;
  EXPECT_EQ(callbacks->GetCompressPressed(nullptr, &pressed), E_INVALIDARG);
  EXPECT_EQ(pressed, VARIANT_FALSE);
  EXPECT_EQ(callbacks->OnCompressAction(nullptr, VARIANT_TRUE), E_INVALIDARG);
  EXPECT_EQ(callbacks->GetCompressPressed(nullptr, nullptr), E_POINTER);
  // The control of a window that is closed answers nothing.
  Inspector& window = app.OpenInspector(Message());
  // Fetched while the window is open: the later call must fail for a real control whose window has
  // gone, with E_FAIL, and not for a null one, with E_INVALIDARG.
  IRibbonControl* control = Toggle(window)->control->Control();
  app.CloseInspector(window);
  EXPECT_EQ(callbacks->GetCompressPressed(control, &pressed), E_FAIL);
}

TEST_F(Ribbon, AHostThatAskedForTheRibbonGetsNoCommandBarButton) {
  // One window open before the connection, one after.
  app.ActAs(OutlookVersion::k2007);
  // Opened after ActAs has set the version but before the add-in connects, so the add-in meets
  // this window as one that already exists.
  Inspector& before = app.OpenInspector(Message());
  Connect(OutlookVersion::k2007);
  Inspector& after = app.OpenInspector(Message());
  EXPECT_TRUE(Buttons(before).empty());
  EXPECT_TRUE(Buttons(after).empty());
  // The button the window open at the connection got went when Office asked for the Ribbon.
  for (const CommandBarButton* b : app.Windows().AllButtons()) EXPECT_TRUE(b->Deleted()) << b->Caption();
  EXPECT_TRUE(Toggle(after));
  EXPECT_EQ(app.Ribbon().Controls(after).size(), 1u);
}

TEST_F(Ribbon, TheChoiceKeptOnTheItemSurvivesASaveAndAReopening) {
  // Both cases release the toggle once. Saved: the false is stored with the draft, so the reopened
  // window starts unpressed and the attachments go as they came. Discarded: nothing is stored, so
  // the toggle starts pressed again and they are compressed.
  struct Case {
    const char* name;
    Application::Closing closing;
    bool pressedAfter;
    Names received;
  };
  const Case cases[] = {
      {"saved", Application::Closing::Save, false, kAsItCame},
      {"discarded", Application::Closing::Discard, true, kCompressed},
  };
  Connect(OutlookVersion::k2007);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComPtr<MailItem> draft = Message();
    Inspector& window = app.OpenInspector(draft);
    EXPECT_TRUE(app.Ribbon().Press(window, kToggle));
    const VARIANT* kept = draft->Property(kChoiceProperty);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->vt, VT_BOOL);
    EXPECT_EQ(kept->boolVal, VARIANT_FALSE);
    app.CloseInspector(window, c.closing);
    EXPECT_EQ(draft->SavedProperty(kChoiceProperty) != nullptr, c.closing == Application::Closing::Save);

    // Opened again from its folder: a new object, with what was saved.
    ComPtr<MailItem> reopened = draft->Reopened();
    Inspector& again = app.OpenInspector(reopened);
    EXPECT_EQ(Toggle(again)->pressed, c.pressedAfter);
    EXPECT_TRUE(app.SendFrom(again));
    EXPECT_EQ(reopened->DisplayNames(), c.received);
    // Never a UserProperty: Outlook would send the message as winmail.dat.
    for (const MailItem* item : {draft.Get(), reopened.Get()}) {
      // Without this check an empty list would let the loop below pass without looking at
      // anything.
      EXPECT_FALSE(item->NamesAsked().empty());
      for (const std::wstring& name : item->NamesAsked())
        EXPECT_FALSE(SameIgnoringAsciiCase(std::wstring_view(name), std::wstring_view(L"UserProperties")));
    }
  }
}

TEST_F(Ribbon, BeforeOutlook2007TheChoiceLastsAsLongAsTheWindow) {
  Connect(OutlookVersion::k2002);
  ComPtr<MailItem> draft = Message();
  Inspector& window = app.OpenInspector(draft);
  // This host has a command-bar button instead of the Ribbon toggle. The click turns the choice
  // off, yet the reopened message shows the button down and is sent compressed, although the draft
  // was saved: the choice did not go with it.
  app.Click(*Buttons(window)[0]);
  app.CloseInspector(window, Application::Closing::Save);
  ComPtr<MailItem> reopened = draft->Reopened();
  Inspector& again = app.OpenInspector(reopened);
  ASSERT_EQ(Buttons(again).size(), 1u);
  EXPECT_EQ(Buttons(again)[0]->State(), msoButtonDown);
  EXPECT_TRUE(app.SendFrom(again));
  EXPECT_EQ(reopened->DisplayNames(), kCompressed);
}

}  // namespace
}  // namespace pravel::test
