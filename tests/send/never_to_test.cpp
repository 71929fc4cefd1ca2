// The "neverto" rule at send time, through the send handler with the real
// engine and stand-in items: recipient lists against rule texts, To, Cc and
// Bcc, Exchange recipients in each Outlook, contact groups and their
// members, addresses that cannot be read, and no address read at all while
// the rule is empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shared/send_rules.h"
#include "shared/settings.h"
#include "shared/statistics.h"
#include "tests/send/send_fixture.h"
#include "tests/support/registry_util.h"

namespace pravel::test {
namespace {

using standin::OutlookVersion;
using standin::RecipientData;
using Names = std::vector<std::string>;

// The display names of the two attachments that Message adds, in their order. Finding these after
// a send means the rule held; kCompressed, the one archive in their place, means it did not.
const Names kAsItCame = {"a.txt", "b.doc"};
const Names kCompressed = {"Compressed Attachments"};

const RecipientData kAnn{.address = "ann@example.com"};
// Mixed letter case and a sub-domain, so that rules in lower case and rules for the parent domain
// can both be tried on it.
const RecipientData kBobCc{.address = "Bob@Mail.Example.ORG", .type = standin::kCc};
const RecipientData kCyBcc{.address = "cy@example.net", .type = standin::kBcc};
const RecipientData kDeeExchange{
    .address = "/o=Org/ou=Site/cn=Recipients/cn=dee", .addressType = "EX", .smtpAddress = "dee@example.com"};
// Has just an X.500 address, so nothing about it can match a rule written for SMTP addresses.
const RecipientData kEdExchangeWithoutSmtp{.address = "/o=Org/ou=Site/cn=Recipients/cn=ed", .addressType = "EX"};
// The same address as kAnn; the address type alone keeps it from matching.
const RecipientData kFaxRecipient{.address = "ann@example.com", .addressType = "FAX"};

class NeverTo : public SendTest {
 protected:
  void SetUp() override {
    SendTest::SetUp();
    // The tests compare exact counts, so these have to start from zero. The base class is set up
    // before the reset here and torn down after the one in TearDown.
    statistics::Reset();
  }
  void TearDown() override {
    statistics::Reset();
    SendTest::TearDown();
  }
  // Replaces the text stored before, so a loop can try one rule after another.
  static void StoreRule(const char* text) {
    SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, rules::kNeverToValue, text);
  }
  // The version is set before the recipients are added, and they keep the order given, so the
  // first in the list is recipient 1 in the log.
  static ComPtr<MailItem> Message(OutlookVersion version, const std::vector<RecipientData>& recipients) {
    ComPtr<MailItem> item = MailItem::Create();
    item->ActAs(version);
    item->AddContent("a.txt", std::string(4000, 'a'));
    item->AddContent("b.doc", std::string(4000, 'b'));
    for (const RecipientData& r : recipients) item->AddRecipient(r);
    return item;
  }
  static bool ReachedTheRecipients(const MailItem* item) {
    return std::any_of(item->Calls().begin(), item->Calls().end(),
                       [](const std::string& call) { return call.rfind("Recipient", 0) == 0; });
  }
};

// One matching recipient is enough to leave the whole message as it came. "@example.org" names
// that domain alone and ".example.org" the domains below it, so Bob at mail.example.org matches
// the second and not the first. Commas and semicolons separate entries; "cy@" and "example.net"
// are no address and are skipped without spoiling the rest of the list.
TEST_F(NeverTo, RecipientListsAgainstRuleTexts) {
  struct Case {
    const char* name;
    const char* rule;
    std::vector<RecipientData> recipients;
    bool asItCame;
  };
  const Case cases[] = {
      {"an address, To", "ann@example.com", {kAnn}, true},
      {"an address in other letter case", "ANN@Example.com", {kAnn}, true},
      {"another address", "bob@example.com", {kAnn}, false},
      {"one of several recipients", "cy@example.net", {kAnn, kBobCc, kCyBcc}, true},
      {"Cc by its sub-domain", ".example.org", {kAnn, kBobCc}, true},
      {"Cc, the domain alone", "@example.org", {kAnn, kBobCc}, false},
      {"Cc, the domain itself", "@mail.example.org", {kBobCc}, true},
      {"Bcc by its domain", "@EXAMPLE.NET", {kCyBcc}, true},
      {"a list, the last entry matches", "x@example.com; @example.net", {kCyBcc}, true},
      {"entries that are no address skipped", "example.net, cy@, @example.net", {kCyBcc}, true},
      {"only entries that are no address", "example.net, cy@", {kCyBcc}, false},
      {"no recipients", "ann@example.com", {}, false},
      {"an Exchange recipient by PR_SMTP_ADDRESS", "dee@example.com", {kDeeExchange}, true},
      {"an Exchange recipient's X.500 address is no SMTP one", "@example.com", {kEdExchangeWithoutSmtp}, false},
      {"an address entry of another type", "ann@example.com", {kFaxRecipient}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreRule(c.rule);
    // Reset for each case, so the counts below belong to a single message: it is counted either as
    // left or as compressed, never as both.
    statistics::Reset();
    ComPtr<MailItem> item = Message(OutlookVersion::k2007, c.recipients);
    EXPECT_EQ(Send(item.Get()), 0);
    EXPECT_EQ(item->DisplayNames(), c.asItCame ? kAsItCame : kCompressed);
    EXPECT_EQ(statistics::Read().leftAsTheyCame, c.asItCame ? 1u : 0u);
    EXPECT_EQ(statistics::Read().compressed, c.asItCame ? 0u : 1u);
  }
}

TEST_F(NeverTo, ExchangeRecipientsMatchOnlyWhereOutlookHasPropertyAccessor) {
  struct Case {
    OutlookVersion version;
    bool asItCame;
  };
  const Case cases[] = {{OutlookVersion::k2000, false}, {OutlookVersion::k2002, false}, {OutlookVersion::k2007, true}};
  // This address is found in the recipient's SMTP property and not in its X.500 address, so a
  // match proves that the property was read.
  StoreRule("dee@example.com");
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.version));
    ComPtr<MailItem> item = Message(c.version, {kDeeExchange});
    Send(item.Get());
    EXPECT_EQ(item->DisplayNames(), c.asItCame ? kAsItCame : kCompressed);
    // Where PropertyAccessor is missing the attempt ends there, and GetProperty does not appear in
    // the log.
    const bool askedSmtp = std::find(item->Calls().begin(), item->Calls().end(),
                                     "GetProperty(recipient 1, 0x39FE001E)") != item->Calls().end();
    EXPECT_EQ(askedSmtp, c.asItCame);
  }
}

TEST_F(NeverTo, NoAddressIsReadWhileTheRuleIsEmpty) {
  struct Case {
    const char* name;
    std::optional<std::string> rule;
    bool reads;
  };
  const Case cases[] = {
      {"no rule", std::nullopt, false},     {"an empty rule", "", false},
      {"blanks and commas", " , ;", false}, {"nothing but entries that are no address", "example.org", false},
      {"a rule", "@example.org", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Deleting the key makes "no rule" a missing value, not one left over from an earlier case.
    DeleteTree(HKEY_LOCAL_MACHINE, settings::kKeyPath);
    if (c.rule) StoreRule(c.rule->c_str());
    ComPtr<MailItem> item = Message(OutlookVersion::k2002, {kAnn, kBobCc});
    Send(item.Get());
    EXPECT_EQ(item->DisplayNames(), kCompressed);
    EXPECT_EQ(ReachedTheRecipients(item.Get()), c.reads);
  }
  // A message without attachments reads nothing either.
  StoreRule("ann@example.com");
  // Without attachments there is nothing to merge, so the rule has nothing to decide although it
  // names this recipient.
  ComPtr<MailItem> empty = MailItem::Create();
  empty->AddRecipient(kAnn);
  Send(empty.Get());
  EXPECT_FALSE(ReachedTheRecipients(empty.Get()));
}

TEST_F(NeverTo, ARecipientWhoseAddressCannotBeReadDoesNotMatch) {
  struct Case {
    const char* fault;
    std::vector<RecipientData> recipients;
    Names received;
  };
  const Case cases[] = {
      // The object-model guard's refusal, on the one recipient the rule names.
      {"Recipient.Address", {kAnn}, kCompressed},
      {"AddressEntry.Type", {kAnn}, kCompressed},
      {"Recipients.Item", {kAnn}, kCompressed},
      {"Recipients.Count", {kAnn}, kCompressed},
      // The others are still read.
      {"Recipient.Address", {kBobCc, kAnn}, kAsItCame},
  };
  StoreRule("ann@example.com");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    ComPtr<MailItem> item = Message(OutlookVersion::k2002, c.recipients);
    // The fault hits the first matching call, once. With Ann alone it costs the one match; in the
    // last case it falls on Bob, and Ann is read after him and matches.
    item->PlanFault({.member = c.fault, .hr = E_ACCESSDENIED});
    // An unreadable recipient does not stop the send.
    EXPECT_EQ(Send(item.Get()), 0);
    EXPECT_EQ(item->DisplayNames(), c.received);
  }
}

// A contact group of the user's contacts, holding `members`.
RecipientData Group(std::vector<RecipientData> members, long type = standin::kTo) {
  // MAPIPDL is the address type of a personal distribution list. The group gets no address of its
  // own, so a match has to come from its members.
  return {.name = "Team", .type = type, .addressType = "MAPIPDL", .members = std::move(members)};
}

// Groups each holding the next, `depth` of them, the last holding Ann.
RecipientData Nested(int depth) {
  RecipientData group = Group({kAnn});
  // Starts at 1 because the innermost group is already there: Nested(1) is one group holding Ann,
  // and Nested(8) wraps it seven times more.
  for (int i = 1; i < depth; ++i) group = Group({group});
  return group;
}

TEST_F(NeverTo, AContactGroupGoesToEachOfItsMembers) {
  struct Case {
    const char* name;
    const char* rule;
    std::vector<RecipientData> recipients;
    bool asItCame;
  };
  // The two deep cases mark the limit: members of the eighth group are still compared, a ninth
  // group is not opened. So Ann is found in Nested(8) and missed in Nested(9).
  const Case cases[] = {
      {"a member by its address", "ann@example.com", {Group({kBobCc, kAnn})}, true},
      {"a member by its domain, in Bcc", "@example.net", {Group({kAnn, kCyBcc}, standin::kBcc)}, true},
      {"no member named", "dee@example.com", {Group({kAnn, kBobCc})}, false},
      {"an empty group", "ann@example.com", {Group({})}, false},
      {"an Exchange member by PR_SMTP_ADDRESS", "dee@example.com", {Group({kDeeExchange})}, true},
      {"a group in a group", "ann@example.com", {Group({kBobCc, Group({kCyBcc, kAnn})})}, true},
      {"eight groups deep", "ann@example.com", {Nested(8)}, true},
      // A group may hold itself: so deep, nothing more is looked into.
      {"nine groups deep", "ann@example.com", {Nested(9)}, false},
      {"a group and a recipient named", "cy@example.net", {Group({kAnn}), kCyBcc}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreRule(c.rule);
    ComPtr<MailItem> item = Message(OutlookVersion::k2007, c.recipients);
    EXPECT_EQ(Send(item.Get()), 0);
    EXPECT_EQ(item->DisplayNames(), c.asItCame ? kAsItCame : kCompressed);
  }
}

TEST_F(NeverTo, AGroupMemberThatCannotBeReadLeavesTheOthers) {
  struct Case {
    const char* fault;
    // Which call of the member fails, counted from 1 over the whole send.
    int call;
    Names received;
  };
  // The group's own entry answers the first AddressEntry.Type; its members the next.
  const Case cases[] = {
      {"AddressEntry.Members", 1, kCompressed},
      {"AddressEntries.Count", 1, kCompressed},
      {"AddressEntries.Item", 1, kAsItCame},
      {"AddressEntry.Type", 2, kAsItCame},
      {"AddressEntry.Address", 2, kCompressed},
  };
  StoreRule("ann@example.com");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // Bob is the first member and Ann, the one the rule names, the second. Losing Members or Count
    // loses both; losing the first Item or Bob's Type still leaves Ann to match. The second
    // AddressEntry.Address is Ann's, since the group's own address is not asked for through its
    // entry.
    ComPtr<MailItem> item = Message(OutlookVersion::k2002, {Group({kBobCc, kAnn})});
    item->PlanFault({.member = c.fault, .hr = E_ACCESSDENIED, .call = c.call});
    EXPECT_EQ(Send(item.Get()), 0);
    EXPECT_EQ(item->DisplayNames(), c.received);
  }
}

TEST_F(NeverTo, AMessageThatGoesAsItCameNeedsNoValidArchiveType) {
  // No archive could be made with this type. The send still returns 0 because the rule settles the
  // message before the type matters.
  StoreArchiveType("NOSUCH");
  StoreRule("@example.com");
  ComPtr<MailItem> item = Message(OutlookVersion::k2002, {kAnn});
  EXPECT_EQ(Send(item.Get()), 0);
  EXPECT_EQ(item->DisplayNames(), kAsItCame);
}

}  // namespace
}  // namespace pravel::test
