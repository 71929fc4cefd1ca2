// Both pages in both containers, the stand-in's options dialog and Wine's ATL
// host, each creating the page by its ProgID, with the settings in layers:
// a change goes to the user's own key while the machine's key cannot be
// written, a value a policy fixes is shown disabled with the page's line and
// never written, and the controls show the value in force.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>

#include "shared/never_to.h"
#include "shared/rule_list.h"
#include "shared/send_rules.h"
#include "shared/settings.h"
#include "shared/statistics.h"
#include "standin/options_dialog.h"
#include "tests/options/atl_host.h"
#include "tests/options/page_class.h"
#include "tests/options/page_fixture.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/registry_util.h"
#include "tests/support/settings_layers.h"

namespace pravel::test {
namespace {

using Names = std::vector<std::string>;

enum class Container { kOptionsDialog, kAtlHost };
enum class Which { kPravel, kRules };

const char* NameOf(Container c) { return c == Container::kOptionsDialog ? "options dialog" : "ATL host"; }

// Called for each window below the options dialog until one turns out to belong to a Form. It
// writes that handle through the pointer passed as LPARAM and returns FALSE, which ends the
// enumeration, so the first match wins. When nothing matches, the caller's variable is left as it
// was.
BOOL CALLBACK FindForm(HWND window, LPARAM found) {
  if (!Form::FromWindow(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// One page in one container, which creates it by its ProgID as Outlook does.
class Hosted {
 public:
  // Registers the page's class, builds the container, has it create the page by ProgID and finds
  // the page's window. Failure throws: the destructor then does not run, but the members already
  // filled are still destroyed.
  Hosted(Container container, Which which) {
    const bool rules = which == Which::kRules;
    // The registration has to be in place before either container is asked for the page, because
    // both look it up by ProgID. Just the class under test is registered.
    if (rules)
      rulesClass_.emplace();
    else
      pageClass_.emplace();
    if (container == Container::kOptionsDialog) {
      dialog_.emplace();
      dialog_->AddPage(rules ? "Pravel Rules" : "Pravel", rules ? kRulesPageProgId : kPageProgId);
      dialog_->Create(nullptr);
      PumpMessages(50);
      // The dialog is not asked for the page's window, so its descendants are searched. If no form
      // is among them, `form` stays null and the check below throws.
      EnumChildWindows(dialog_->Handle(), &FindForm, reinterpret_cast<LPARAM>(&form));
    } else {
      atl_.emplace();
      if (!atl_->Loaded() || !atl_->Init()) throw std::runtime_error("no ATL host");
      HWND host = atl_->Host(rules ? L"PvOutlook.RulesPage" : L"PvOutlook.ToolsOptionsPage");
      PumpMessages(100);
      // The ATL host hands out the control itself, so no search is needed here: the control's
      // IOleWindow gives its window.
      ComPtr<IUnknown> control;
      if (!host || FAILED(atl_->getControl(host, control.Put())) || !control) throw std::runtime_error("no control");
      ComPtr<IOleWindow>::Query(control.Get())->GetWindow(&form);
    }
    if (!form) throw std::runtime_error("the container holds no page");
  }
  // Closes the container while the page's class is still registered, then pumps messages so that
  // what the closing posted is handled before the members go.
  ~Hosted() {
    if (dialog_) dialog_->Close(IDCANCEL);
    if (atl_) atl_->Close();
    PumpMessages(50);
  }

  // Belongs to the container, so it is valid only while this object lives. The null start value is
  // what lets the constructor notice that no page was found.
  HWND form = nullptr;

 private:
  // The registrations are declared before the containers on purpose of order: members are
  // destroyed in reverse, so a container is gone before the class its page came from is
  // unregistered.
  std::optional<RegisteredPageClass> pageClass_;
  std::optional<RegisteredRulesPageClass> rulesClass_;
  std::optional<standin::OptionsDialog> dialog_;
  std::optional<AtlHostWindow> atl_;
};

const Container kContainers[] = {Container::kOptionsDialog, Container::kAtlHost};

class LayersInContainers : public testing::Test {
 protected:
  void SetUp() override {
    fake_engine::Offer("ZIP,TAR,TGZ");
    DeleteSettings();
    DeleteTree(HKEY_CURRENT_USER, statistics::kKeyPath);
  }
  void TearDown() override {
    DeleteSettings();
    DeleteTree(HKEY_CURRENT_USER, statistics::kKeyPath);
  }

  // Lives as long as the test, so a single check at the end of a test covers both containers and
  // every case run in them.
  MessageBoxWatcher refusals_{kRefusalCaption};
};

// Turns the BOOL into a real bool. The tests compare the result with `!c.fixed`, and a nonzero
// BOOL need not be 1.
bool Enabled(HWND control) { return IsWindowEnabled(control) != FALSE; }

// The page's line, when it shows one.
std::optional<std::string> PolicyLine(const Form& form) {
  HWND line = form.Control("Policy");
  if (!line) return std::nullopt;
  // IsWindowVisible is also false when a parent is hidden, so a hidden form excuses a hidden line.
  // The check fails only when the form is on screen and its policy line is not.
  EXPECT_TRUE(IsWindowVisible(line) || !IsWindowVisible(form.Handle()));
  return TextOf(line);
}

TEST_F(LayersInContainers, AChangeGoesToTheUsersKeyWhileTheMachinesCannotBeWritten) {
  for (Container container : kContainers) {
    SCOPED_TRACE(NameOf(container));
    {
      DeleteSettings();
      // Windows refuses to create an ordinary key below a volatile one. The guard is declared
      // before the hosted page, so it outlasts the page and covers anything written while the page
      // closes.
      VolatileKeyGuard machine(HKEY_LOCAL_MACHINE, kSettingsParentPath);
      Hosted hosted(container, Which::kPravel);
      Page page(hosted.form);
      // Entry 0 is "Don't compress" and the offered types follow in order, so 3 is TGZ. With
      // nothing stored the note starts unchecked, and one click therefore stores "yes".
      page.Choose(3);
      page.Click("Note");
      EXPECT_EQ(StoredArchiveType(), "TGZ");
      EXPECT_EQ(StoredNote(), "yes");
      // A value in the user's key alone would not rule out an attempt on the machine's key as
      // well, so the absence of that key is checked too.
      EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, settings::kKeyPath));
      EXPECT_EQ(PolicyLine(*page.form), std::nullopt);
    }
    {
      DeleteSettings();
      VolatileKeyGuard machine(HKEY_LOCAL_MACHINE, kSettingsParentPath);
      Hosted hosted(container, Which::kRules);
      RulesPageUnderTest page(hosted.form);
      page.Type("MinSaving", "30");
      page.Tick("pdf", true);
      EXPECT_EQ(StoredRule(rules::kMinSavingValue), "30");
      EXPECT_EQ(StoredRule(rules::kNeverValue), "pdf");
      EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, settings::kKeyPath));
    }
  }
  EXPECT_TRUE(refusals_.Boxes().empty());
}

TEST_F(LayersInContainers, AValueAPolicyFixesIsShownDisabledWithTheLineAndNeverWritten) {
  for (Container container : kContainers) {
    SCOPED_TRACE(NameOf(container));
    {
      DeleteSettings();
      // The two values are fixed from different places, the type by the machine's policy and the
      // note by the user's. Each differs from what the user's own key says (TAR against TGZ, "no"
      // against "yes"), so the controls show which layer won.
      StoreLayers(settings::kArchiveTypeValue, {.machinePolicy = Text("TAR"), .user = Text("TGZ"), .machine = Text("ZIP")});
      StoreLayers(settings::kNoteValue, {.userPolicy = Text("no"), .user = Text("yes"), .machine = Text("yes")});
      Hosted hosted(container, Which::kPravel);
      Page page(hosted.form);
      EXPECT_EQ(page.SelectedText(), "TAR");
      EXPECT_FALSE(page.NoteChecked());
      EXPECT_FALSE(Enabled(page["ArchiveTypes"]));
      EXPECT_FALSE(Enabled(page["Note"]));
      EXPECT_TRUE(Enabled(page["Button1"]));
      EXPECT_EQ(PolicyLine(*page.form), "Set by your administrator.");
      // What a user could not do, the page is told all the same: it writes nothing.
      page.Choose(3);
      // BM_SETCHECK changes the box without notifying its parent, and a disabled box takes no
      // clicks. The BN_CLICKED notification is therefore sent to the page by hand.
      SendMessageA(page["Note"], BM_SETCHECK, BST_CHECKED, 0);
      SendMessageA(page.window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(page["Note"]), BN_CLICKED),
                   reinterpret_cast<LPARAM>(page["Note"]));
      EXPECT_EQ(StoredArchiveType(), "TGZ");
      EXPECT_EQ(StoredNote(), "yes");
      EXPECT_EQ(MachineValue(settings::kArchiveTypeValue), "ZIP");
    }
    {
      DeleteSettings();
      StoreLayers(rules::kMinSavingValue, {.userPolicy = Text("20"), .user = Text("10")});
      StoreLayers(rules::kNeverValue, {.machinePolicy = Text(""), .user = Text("jpg")});
      // This one has no policy, which gives the page an open field beside the fixed ones.
      StoreLayers(rules::kMinSizeValue, {.user = Text("4")});
      Hosted hosted(container, Which::kRules);
      RulesPageUnderTest page(hosted.form);
      EXPECT_EQ(TextOf(page["MinSaving"]), "20");
      EXPECT_TRUE(page.Ticked().empty());
      EXPECT_EQ(TextOf(page["MinSize"]), "4");
      // The fixed state reaches every control that edits a value: the up-down goes with its number
      // field, and the one list of types disables both NeverTypes and MoreTypes.
      for (const char* fixed : {"MinSaving", "MinSavingUpDown", "NeverTypes", "MoreTypes"})
        EXPECT_FALSE(Enabled(page[fixed])) << fixed;
      for (const char* open : {"MinSize", "MinSizeUpDown", "Reset"}) EXPECT_TRUE(Enabled(page[open])) << open;
      EXPECT_EQ(PolicyLine(*page.form), "Set by your administrator.");
      // Fixed and open fields are changed on the same page. The user's 10 must survive the typed
      // 45, while the size goes from 4 to 7, so a fixed value does not stop the page from storing
      // the others.
      page.Type("MinSaving", "45");
      page.Tick("pdf", true);
      page.Type("MoreTypes", "iso");
      page.Type("MinSize", "7");
      EXPECT_EQ(StoredRule(rules::kMinSavingValue), "10");
      EXPECT_EQ(StoredRule(rules::kNeverValue), "jpg");
      EXPECT_EQ(StoredRule(rules::kMinSizeValue), "7");
    }
  }
  EXPECT_TRUE(refusals_.Boxes().empty());
}

TEST_F(LayersInContainers, TheControlsShowTheValueInForce) {
  // One row is one page opening. A single `fixed` serves both controls, so a row must fix both
  // values or neither.
  struct PravelCase {
    const char* what;
    // Layers not named in a row's braces stay unset. Designated initializers must follow the order
    // in which Layers declares its members.
    Layers archiveType, note;
    const char* selected;
    bool noteChecked;
    bool fixed;
  };
  // A policy beats the user's value, which beats the machine's, and ZIP with an unchecked note is
  // the result when no layer has a value. A layer holding kNumber is passed over: in the last row
  // the type falls through policy and user to the machine's TAR, and since the policy gave nothing
  // usable the control stays enabled.
  const PravelCase pravel[] = {
      {"in no layer", {}, {}, "ZIP", false, false},
      {"the machine's only", {.machine = Text("TAR")}, {.machine = Text("yes")}, "TAR", true, false},
      {"the user's only", {.user = Text("TGZ")}, {.user = Text("yes")}, "TGZ", true, false},
      {"the user's over the machine's", {.user = Text("TGZ"), .machine = Text("TAR")},
       {.user = Text("yes"), .machine = Text("no")}, "TGZ", true, false},
      {"a policy only", {.userPolicy = Text("Don't compress")}, {.machinePolicy = Text("yes")}, "Don't compress",
       true, true},
      {"the policy over the user's over the machine's",
       {.machinePolicy = Text("TGZ"), .user = Text("TAR"), .machine = Text("ZIP")},
       {.userPolicy = Text("yes"), .user = Text("no"), .machine = Text("no")}, "TGZ", true, true},
      {"numbers pass to the next layer", {.machinePolicy = kNumber, .user = kNumber, .machine = Text("TAR")},
       {.userPolicy = kNumber, .user = Text("yes")}, "TAR", true, false},
  };
  struct RulesCase {
    const char* what;
    Layers minSaving, never;
    const char* saving;
    Names ticked;
    bool fixed;
  };
  // In the last row the policy's 95 is out of range and the user's "ten" is no number, so the
  // machine's 5 is shown. A policy value that is passed over does not fix the field either, hence
  // `fixed` is false.
  const RulesCase rulesCases[] = {
      {"in no layer", {}, {}, "0", {}, false},
      {"the machine's only", {.machine = Text("15")}, {.machine = Text("png")}, "15", {"png"}, false},
      {"the user's over the machine's", {.user = Text("25"), .machine = Text("15")},
       {.user = Text("pdf"), .machine = Text("png")}, "25", {"pdf"}, false},
      {"the policy over the user's", {.machinePolicy = Text("40"), .user = Text("25")},
       {.userPolicy = Text("zip"), .user = Text("pdf")}, "40", {"zip"}, true},
      {"a saving out of range passes to the next", {.machinePolicy = Text("95"), .user = Text("ten"),
       .machine = Text("5")}, {.machinePolicy = kNumber, .machine = Text("jpg")}, "5", {"jpg"}, false},
  };
  for (Container container : kContainers) {
    SCOPED_TRACE(NameOf(container));
    for (const PravelCase& c : pravel) {
      SCOPED_TRACE(c.what);
      // Rows that expect defaults or a lower layer depend on nothing being left from the row
      // before. The previous page is already closed here, as it went out of scope with its
      // iteration.
      DeleteSettings();
      // The layers are stored before the page is created, because the row checks what the page
      // shows on opening.
      StoreLayers(settings::kArchiveTypeValue, c.archiveType);
      StoreLayers(settings::kNoteValue, c.note);
      Hosted hosted(container, Which::kPravel);
      Page page(hosted.form);
      EXPECT_EQ(page.SelectedText(), c.selected);
      EXPECT_EQ(page.NoteChecked(), c.noteChecked);
      EXPECT_EQ(Enabled(page["ArchiveTypes"]), !c.fixed);
      EXPECT_EQ(Enabled(page["Note"]), !c.fixed);
      EXPECT_EQ(PolicyLine(*page.form).has_value(), c.fixed);
    }
    for (const RulesCase& c : rulesCases) {
      SCOPED_TRACE(c.what);
      DeleteSettings();
      StoreLayers(rules::kMinSavingValue, c.minSaving);
      StoreLayers(rules::kNeverValue, c.never);
      Hosted hosted(container, Which::kRules);
      RulesPageUnderTest page(hosted.form);
      EXPECT_EQ(TextOf(page["MinSaving"]), c.saving);
      EXPECT_EQ(page.Ticked(), c.ticked);
      EXPECT_EQ(Enabled(page["MinSaving"]), !c.fixed);
      EXPECT_EQ(Enabled(page["NeverTypes"]), !c.fixed);
      EXPECT_EQ(PolicyLine(*page.form).has_value(), c.fixed);
    }
  }
  EXPECT_TRUE(refusals_.Boxes().empty());
}

// The recipients' field, typed as a whole and then left: what the send will
// read, stored in the user's key as it is typed and shown once left.
TEST_F(LayersInContainers, TheRecipientsGoToTheUsersKeyAsTheSendReadsThem) {
  // `stored` is the text in the registry, joined with bare commas. `shown` is the field after it
  // is left, joined with a comma and a space.
  struct Case {
    const char* typed;
    const char* stored;
    const char* shown;
  };
  const Case cases[] = {
      {"ann@example.com", "ann@example.com", "ann@example.com"},
      {"Ann@Example.COM; @Example.org  .example.NET", "ann@example.com,@example.org,.example.net",
       "ann@example.com, @example.org, .example.net"},
      {"bob, @, .a..b, a@b@c, <carl@example.com>, ANN@example.com, ann@example.com", "ann@example.com",
       "ann@example.com"},
      {"", "", ""},
  };
  for (Container container : kContainers) {
    SCOPED_TRACE(NameOf(container));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      DeleteSettings();
      VolatileKeyGuard machine(HKEY_LOCAL_MACHINE, kSettingsParentPath);
      // A known list to start from: the page must first show it, and the typed text must then
      // replace it in the same key.
      SetString(HKEY_CURRENT_USER, settings::kKeyPath, rules::kNeverToValue, "dora@example.com");
      Hosted hosted(container, Which::kRules);
      RulesPageUnderTest page(hosted.form);
      EXPECT_EQ(TextOf(page["NeverTo"]), "dora@example.com");
      // Typing stores the tidied list at once but leaves the field's text alone, so that it does
      // not change under the user's hands. Only leaving the field rewrites it, and the stored text
      // stays the same.
      page.Type("NeverTo", c.typed);
      EXPECT_EQ(StoredRule(rules::kNeverToValue), c.stored);
      EXPECT_EQ(TextOf(page["NeverTo"]), c.typed);
      page.Leave("NeverTo");
      EXPECT_EQ(TextOf(page["NeverTo"]), c.shown);
      EXPECT_EQ(StoredRule(rules::kNeverToValue), c.stored);
      // Reads the rules back through the function the send uses and joins them again, which ties
      // the page's stored text to what the send gets from it.
      EXPECT_EQ(rules::JoinList(rules::ReadSendRules().neverTo), c.stored);
      EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, settings::kKeyPath));
      EXPECT_EQ(PolicyLine(*page.form), std::nullopt);
    }
  }
  EXPECT_TRUE(refusals_.Boxes().empty());
}

TEST_F(LayersInContainers, RecipientsAPolicyFixesAreShownDisabledWithTheLineAndNeverWritten) {
  struct Case {
    const char* what;
    Layers neverTo;
    const char* shown;
  };
  const Case cases[] = {
      {"the machine's policy", {.machinePolicy = Text("Ann@Example.com;.example.org"), .user = Text("bob@example.net")},
       "ann@example.com, .example.org"},
      {"the user's empty policy", {.userPolicy = Text(""), .user = Text("bob@example.net")}, ""},
  };
  for (Container container : kContainers) {
    SCOPED_TRACE(NameOf(container));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      DeleteSettings();
      StoreLayers(rules::kNeverToValue, c.neverTo);
      Hosted hosted(container, Which::kRules);
      RulesPageUnderTest page(hosted.form);
      EXPECT_EQ(TextOf(page["NeverTo"]), c.shown);
      EXPECT_FALSE(Enabled(page["NeverTo"]));
      // The policy covers the recipients alone, so the other rules stay open. One fixed value is
      // still enough for the page to show its line.
      for (const char* open : {"MinSaving", "MinSize", "NeverTypes", "MoreTypes", "Reset"})
        EXPECT_TRUE(Enabled(page[open])) << open;
      EXPECT_EQ(PolicyLine(*page.form), "Set by your administrator.");
      page.Type("NeverTo", "carl@example.com");
      page.Leave("NeverTo");
      EXPECT_EQ(StoredRule(rules::kNeverToValue), "bob@example.net");
      // Neither row sets the machine's layer, so a value found there could only have come from the
      // page.
      EXPECT_EQ(MachineValue(rules::kNeverToValue), std::nullopt);
    }
  }
  EXPECT_TRUE(refusals_.Boxes().empty());
}

TEST_F(LayersInContainers, TheRecipientsFieldShowsTheListInForce) {
  struct Case {
    const char* what;
    Layers neverTo;
    const char* shown;
    bool fixed;
  };
  // In the last row both policies hold kNumber and are passed over, so the machine's list is shown
  // and the field stays open.
  const Case cases[] = {
      {"in no layer", {}, "", false},
      {"the machine's only", {.machine = Text("@example.org")}, "@example.org", false},
      {"the user's over the machine's", {.user = Text("ann@example.com"), .machine = Text("@example.org")},
       "ann@example.com", false},
      {"the user's empty list over the machine's", {.user = Text(""), .machine = Text("@example.org")}, "", false},
      {"as the send reads it", {.user = Text("ANN@example.com;bob .Example.org,,a@b@c")},
       "ann@example.com, .example.org", false},
      {"the policy over the user's over the machine's",
       {.userPolicy = Text(".example.net"), .user = Text("ann@example.com"), .machine = Text("@example.org")},
       ".example.net", true},
      {"numbers pass to the next layer",
       {.machinePolicy = kNumber, .userPolicy = kNumber, .machine = Text("@example.org")}, "@example.org", false},
  };
  for (Container container : kContainers) {
    SCOPED_TRACE(NameOf(container));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      DeleteSettings();
      StoreLayers(rules::kNeverToValue, c.neverTo);
      Hosted hosted(container, Which::kRules);
      RulesPageUnderTest page(hosted.form);
      EXPECT_EQ(TextOf(page["NeverTo"]), c.shown);
      EXPECT_EQ(Enabled(page["NeverTo"]), !c.fixed);
      EXPECT_EQ(PolicyLine(*page.form).has_value(), c.fixed);
      // Opening writes nothing.
      EXPECT_EQ(StoredRule(rules::kNeverToValue), c.neverTo.user.text);
    }
  }
  EXPECT_TRUE(refusals_.Boxes().empty());
}

}  // namespace
}  // namespace pravel::test
