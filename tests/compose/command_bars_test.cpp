// Outlook 2000 and 2002, through the real add-in and the stand-in: the
// "Compress Attachments" button on each compose window, its state from the
// settings, a click that flips the choice of that message only, what the
// recipient then receives, the windows that get no button, and what Close and
// OnDisconnection leave behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostapi/Office_TLB.h"
#include "hostapi/Outlook_TLB.h"
#include "shared/statistics.h"
#include "tests/compose/compose_fixture.h"

namespace pravel::test {
namespace {

const OutlookVersion kCommandBarOutlooks[] = {OutlookVersion::k2000, OutlookVersion::k2002};

const char* NameOf(OutlookVersion version) { return version == OutlookVersion::k2000 ? "2000" : "2002"; }

class CommandBars : public ComposeTest {};

// Each round makes a fresh connection with its setting already stored, then opens two windows, so
// that the buttons can be compared with each other as well as with the expected state. The first
// Disconnect finds nothing connected and returns.
TEST_F(CommandBars, EachComposeWindowGetsOneTemporaryButtonShowingTheSettings) {
  struct Case {
    const char* archiveType;
    long state;
  };
  // Only "Don't compress" expects the button up; the other rows expect it down.
  const Case cases[] = {
      {"ZIP", msoButtonDown}, {"TGZ", msoButtonDown}, {"", msoButtonDown}, {"Don't compress", msoButtonUp}};
  for (OutlookVersion version : kCommandBarOutlooks) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(NameOf(version)) + ", " + c.archiveType);
      Disconnect();
      StoreArchiveType(c.archiveType);
      Connect(version);
      Inspector& one = app.OpenInspector(Message());
      Inspector& two = app.OpenInspector(Message());
      // These must stop the test on failure, since the loop below indexes the first button of each
      // window.
      ASSERT_EQ(one.Buttons().size(), 1u);
      ASSERT_EQ(two.Buttons().size(), 1u);
      for (CommandBarButton* b : {one.Buttons()[0], two.Buttons()[0]}) {
        EXPECT_EQ(b->Caption(), "Compress Attachments");
        EXPECT_EQ(b->Style(), msoButtonIconAndCaption);
        EXPECT_EQ(b->State(), c.state);
        EXPECT_TRUE(b->Temporary());
        EXPECT_FALSE(b->Tag().empty());
        // One connection is the add-in's own advise for the button's events; a second would make
        // one click count twice.
        EXPECT_EQ(b->Events().Connections(), 1u);
      }
      // A tag per window, so that Office's Click on every button of a tag
      // reaches one window only.
      EXPECT_NE(one.Buttons()[0]->Tag(), two.Buttons()[0]->Tag());
      app.CloseInspector(one);
      app.CloseInspector(two);
    }
  }
}

// The object is asked about the Ribbon's interface by its id only, through ISupportErrorInfo,
// while a window with a button is open. The count is taken before and after, so a button dropped
// on that question would show.
TEST_F(CommandBars, AskingWhetherTheRibbonsInterfaceReportsErrorsLeavesTheButtons) {
  Connect(OutlookVersion::k2002);
  Inspector& window = app.OpenInspector(Message());
  ASSERT_EQ(window.Buttons().size(), 1u);
  const auto errors = ComPtr<ISupportErrorInfo>::Query(object.Get(), IID_ISupportErrorInfo);
  ASSERT_TRUE(errors);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IRibbonExtensibility), S_OK);
  EXPECT_EQ(window.Buttons().size(), 1u);
  app.CloseInspector(window);
}

// Traces the choice from the setting through the clicks to what is received. With ZIP and one
// click the button goes from down to up, the recipient gets a.txt and b.doc, and the count is 1.
// With "Don't compress" and no click the same files arrive but the count stays 0: it covers
// messages that a click left alone, not those the setting did.
TEST_F(CommandBars, AClickFlipsTheChoiceOfThatMessageAndItGoesAsItCame) {
  struct Case {
    const char* name;
    const char* archiveType;
    int clicks;
    long state;
    Names received;
    uint64_t leftAsTheyCame;
  };
  const Case cases[] = {
      {"no click: the settings", "ZIP", 0, msoButtonDown, kCompressed, 0},
      {"one click: as it is", "ZIP", 1, msoButtonUp, kAsItCame, 1},
      {"two clicks: compressed again", "ZIP", 2, msoButtonDown, kCompressed, 0},
      {"Don't compress, no click", "Don't compress", 0, msoButtonUp, kAsItCame, 0},
      {"Don't compress, one click: ZIP", "Don't compress", 1, msoButtonDown, kCompressed, 0},
  };
  for (OutlookVersion version : kCommandBarOutlooks) {
    Disconnect();
    Connect(version);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(NameOf(version)) + ", " + c.name);
      // Stored after Connect but before the window opens, so the expected states hold only if the
      // add-in does not keep the setting it found at the connection.
      StoreArchiveType(c.archiveType);
      // Reset for each case, so the count read below is this message's alone and not a running
      // total.
      statistics::Reset();
      // Held here because the names are read after sending has closed the window.
      ComPtr<MailItem> item = Message();
      Inspector& window = app.OpenInspector(item);
      ASSERT_EQ(window.Buttons().size(), 1u);
      CommandBarButton& button = *window.Buttons()[0];
      for (int i = 0; i < c.clicks; ++i) EXPECT_EQ(app.Click(button), S_OK);
      EXPECT_EQ(button.State(), c.state);
      EXPECT_TRUE(app.SendFrom(window));
      EXPECT_EQ(item->DisplayNames(), c.received);
      // Holds for the "Don't compress" case with one click too: the setting names no format there,
      // and the click falls back to ZIP.
      if (c.received == kCompressed) {
        EXPECT_EQ(item->Attachments()[0].fileName, "attachment.ZIP");
      }
      EXPECT_EQ(LeftAsTheyCame(), c.leftAsTheyCame);
      // Sent, the window closed and its button went with the add-in's Delete.
      EXPECT_FALSE(window.IsOpen());
      EXPECT_TRUE(button.Deleted());
      EXPECT_EQ(button.Events().Connections(), 0u);
    }
  }
}

// The middle of three windows is clicked, so a choice applied to the first, the latest or all of
// them would show in the states.
TEST_F(CommandBars, AClickInOneWindowLeavesTheOthers) {
  Connect(OutlookVersion::k2002);
  ComPtr<MailItem> items[] = {Message(), Message(), Message()};
  std::vector<Inspector*> windows;
  for (const auto& item : items) windows.push_back(&app.OpenInspector(item));
  app.Click(*windows[1]->Buttons()[0]);
  const long states[] = {msoButtonDown, msoButtonUp, msoButtonDown};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(windows[i]->Buttons()[0]->State(), states[i]) << i;
  // Sent in another order than they opened.
  for (size_t i : {2u, 0u, 1u}) EXPECT_TRUE(app.SendFrom(*windows[i]));
  EXPECT_EQ(items[0]->DisplayNames(), kCompressed);
  EXPECT_EQ(items[1]->DisplayNames(), kAsItCame);
  EXPECT_EQ(items[2]->DisplayNames(), kCompressed);
  // Three messages went out and one click was made, so the total is 1.
  EXPECT_EQ(LeftAsTheyCame(), 1u);
}

// Each row stops the button at a different point: the kind of message, the editor, a missing
// CommandBars, or one call that fails while the button is being set up. Whatever the reason, the
// window shows no button, nothing half made is left, and an unsent message still goes out
// compressed, as SetUp stored ZIP.
TEST_F(CommandBars, SomeWindowsGetNoButtonAndTheirMessagesFollowTheSettings) {
  struct Case {
    const char* name;
    bool sent;
    long editorType;
    bool commandBars;
    const char* fault;
  };
  const Case cases[] = {
      {"a message received", true, 0, true, nullptr},
      {"Word as the editor", false, olEditorWord, true, nullptr},
      {"no CommandBars", false, 0, false, nullptr},
      {"CommandBars failing", false, 0, true, "Inspector.CommandBars"},
      {"no Standard bar", false, 0, true, "CommandBars.Item"},
      {"Controls.Add failing", false, 0, true, "Controls.Add"},
      {"the caption refused", false, 0, true, "CommandBarButton.Caption"},
  };
  for (OutlookVersion version : kCommandBarOutlooks) {
    Disconnect();
    Connect(version);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(NameOf(version)) + ", " + c.name);
      // Planned before the window opens, because the add-in makes its button in answer to the
      // opening.
      if (c.fault) app.PlanFault({.member = c.fault, .hr = E_FAIL});
      ComPtr<MailItem> item = Message();
      item->SetSent(c.sent);
      Inspector& window = app.OpenInspector(item, {.editorType = c.editorType, .commandBars = c.commandBars});
      // Buttons() picks by caption, so a button whose caption was refused would escape this check;
      // the loop below finds it, as it looks at every button whatever its caption.
      EXPECT_TRUE(Buttons(window).empty());
      // Nothing left anywhere, Word's shared bars included.
      for (const CommandBarButton* b : app.Windows().AllButtons()) EXPECT_TRUE(b->Deleted()) << b->Caption();
      // A received message is not sent again, so its window has to be closed by hand.
      if (!c.sent) {
        EXPECT_TRUE(app.SendFrom(window));
        EXPECT_EQ(item->DisplayNames(), kCompressed);
      } else {
        app.CloseInspector(window);
      }
    }
    // Checked once the version's cases are through, so that it covers the window that had Word as
    // its editor.
    app.EndWord();
    EXPECT_TRUE(app.Windows().Saved().empty());
  }
}

// Both windows are open before the add-in exists, so no event can tell it of them: the button
// appears only if the add-in goes through the open windows while connecting. The message already
// sent shows that it applies the same choice of windows there.
TEST_F(CommandBars, WindowsOpenAtTheConnectionGetTheirButtons) {
  // Connect would set the version too late here, as the messages and windows made before it must
  // already behave as Outlook 2002's.
  app.ActAs(OutlookVersion::k2002);
  ComPtr<MailItem> written = Message();
  ComPtr<MailItem> read = Message();
  read->SetSent(true);
  Inspector& writing = app.OpenInspector(written);
  Inspector& reading = app.OpenInspector(read);
  Connect(OutlookVersion::k2002);
  EXPECT_EQ(Buttons(writing).size(), 1u);
  EXPECT_TRUE(Buttons(reading).empty());
  app.Click(*Buttons(writing)[0]);
  EXPECT_TRUE(app.SendFrom(writing));
  EXPECT_EQ(written->DisplayNames(), kAsItCame);
}

// Runs the same two windows through both ways of ending. After Close the add-in is still connected
// and keeps its one advise on the Inspectors collection; after OnDisconnection that goes too.
TEST_F(CommandBars, CloseAndDisconnectionLeaveNoButtonAndNoAdvise) {
  for (bool disconnect : {false, true}) {
    SCOPED_TRACE(disconnect ? "OnDisconnection" : "Close");
    Disconnect();
    Connect(OutlookVersion::k2002);
    // Clears the calls of the earlier round, so that the two deletions counted below are one for
    // each window of this round.
    app.ClearCalls();
    Inspector& one = app.OpenInspector(Message());
    Inspector& two = app.OpenInspector(Message());
    // Kept now, because the buttons are examined after their windows have closed.
    const std::vector<CommandBarButton*> buttons = {one.Buttons()[0], two.Buttons()[0]};
    EXPECT_EQ(app.Windows().Events().Connections(), 1u);
    EXPECT_EQ(one.Events().Connections(), 1u);
    if (disconnect) {
      Disconnect();
      EXPECT_EQ(app.Windows().Events().Connections(), 0u);
    } else {
      app.CloseInspector(one);
      app.CloseInspector(two);
      EXPECT_EQ(app.Windows().Events().Connections(), 1u);
    }
    // The add-in deleted each button itself, before the window let go of its bars.
    EXPECT_EQ(CallsOf("CommandBarButton.Delete"), 2u);
    for (CommandBarButton* b : buttons) {
      EXPECT_TRUE(b->Deleted());
      EXPECT_EQ(b->Events().Connections(), 0u);
    }
    EXPECT_EQ(one.Events().Connections(), 0u);
    EXPECT_EQ(two.Events().Connections(), 0u);
    // Connected, the add-in holds the Inspectors alone.
    EXPECT_EQ(app.WindowReferences(), disconnect ? 0 : app.Windows().References());
    // After OnDisconnection the two windows are still open, and they would otherwise last beyond
    // the round.
    app.CloseAllWindows();
  }
}

// The window left open has its button up, which would leave attachments alone. The messages sent
// without a window must ignore that and follow the stored type. The count stays 0: the window's
// own message is never sent, and "Don't compress" is not counted.
TEST_F(CommandBars, AMessageSentWithNoWindowFollowsTheSettings) {
  Connect(OutlookVersion::k2002);
  Inspector& window = app.OpenInspector(Message());
  app.Click(*window.Buttons()[0]);
  for (const char* type : {"ZIP", "Don't compress"}) {
    SCOPED_TRACE(type);
    StoreArchiveType(type);
    ComPtr<MailItem> item = Message();
    EXPECT_TRUE(app.Send(item.Get()));
    EXPECT_EQ(item->DisplayNames(), std::string(type) == "ZIP" ? kCompressed : kAsItCame);
  }
  EXPECT_EQ(LeftAsTheyCame(), 0u);
}

}  // namespace
}  // namespace pravel::test
