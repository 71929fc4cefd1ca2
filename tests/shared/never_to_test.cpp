// The "neverto" list as the page and the send read it, and which recipients'
// addresses it names.
#include "shared/never_to.h"
#include "shared/rule_list.h"

#include <gtest/gtest.h>

namespace pravel {
namespace {

using Entries = std::vector<std::string>;

// Entries keep the order in which they first appear. A malformed one is dropped whole rather than
// repaired: an address in angle brackets gives nothing, not the address inside. In "ann,
// @example.org, bob@" the first part has neither "@" nor a leading dot and the last has no domain,
// so one entry is left.
TEST(NeverTo, EntriesAreAddressesAndDomainsInLowerCase) {
  const std::pair<const char*, Entries> cases[] = {
      {"", {}},
      {"ann@example.com", {"ann@example.com"}},
      {"Ann@Example.COM", {"ann@example.com"}},
      {"@example.org", {"@example.org"}},
      {".Example.org", {".example.org"}},
      {"ann@example.com,@example.org,.example.net", {"ann@example.com", "@example.org", ".example.net"}},
      // Separated as address lists are typed; each entry once.
      {"ann@example.com; bob@example.com", {"ann@example.com", "bob@example.com"}},
      {" ann@example.com\tbob@example.com ,, ", {"ann@example.com", "bob@example.com"}},
      {"ann@example.com,ANN@example.com", {"ann@example.com"}},
      {"\"ann@example.com\",@example.org", {"ann@example.com", "@example.org"}},
      {"first.last+tag@mail.example.co.uk", {"first.last+tag@mail.example.co.uk"}},
      {"ann@localhost", {"ann@localhost"}},
      // No address and no domain: skipped, the others hold.
      {"example.org", {}},
      {"ann", {}},
      {"@", {}},
      {".", {}},
      {"ann@", {}},
      {"ann@@example.com", {}},
      {"ann@bob@example.com", {}},
      {"@ann@example.com", {}},
      {".ann@example.com", {}},
      {"@.example.org", {}},
      {"..example.org", {}},
      {"@example..org", {}},
      {"@example.org.", {}},
      {"ann@example.com.", {}},
      {"<ann@example.com>", {}},
      {"Ann (work)@example.com", {}},
      {"ann@exa\\mple.com", {}},
      {"ann@[192.0.2.1]", {}},
      {"ann, @example.org, bob@", {"@example.org"}},
  };
  for (const auto& [text, expected] : cases) {
    // Adds the row's text to each failure reported within this pass of the loop.
    SCOPED_TRACE(text);
    EXPECT_EQ(rules::ParseNeverTo(text), expected);
  }
}

// Here the whole text must be one entry. A closing semicolon, which the list parser would take as
// a separator, makes the text invalid, and so does a blank inside. Empty and malformed text both
// give nullopt, so the result does not tell them apart.
TEST(NeverTo, OneEntryAsTypedIsTrimmedOrRefused) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"  Ann@Example.com  ", "ann@example.com"},
      {"\t@Example.org", "@example.org"},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"ann bob@example.com", std::nullopt},
      {"ann@example.com;", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(rules::ParseNeverToEntry(text), expected);
  }
}

// Parsed entries hold no comma, as it separates them, so they can be joined without quotes and
// split again by ParseNeverTo. An empty list becomes an empty text, which reads back as an empty
// list.
TEST(NeverTo, IsStoredJoinedByCommas) {
  EXPECT_EQ(rules::JoinList(Entries{}), "");
  EXPECT_EQ(rules::JoinList(Entries{"ann@example.com"}), "ann@example.com");
  EXPECT_EQ(rules::JoinList(Entries{"ann@example.com", "@example.org", ".example.net"}),
            "ann@example.com,@example.org,.example.net");
}

TEST(NeverTo, AnAddressMatchesItsEntryItsDomainAndEveryParentDomainAfterADot) {
  // One entry of each kind, in lower case as the parser gives them; the case of the address must
  // not matter.
  const Entries rule = {"ann@example.com", "@example.org", ".example.net"};
  struct Case {
    const wchar_t* address;
    bool matches;
  };
  const Case cases[] = {
      {L"ann@example.com", true},
      {L"ANN@Example.Com", true},
      {L"bob@example.com", false},
      {L"ann@mail.example.com", false},
      {L"xann@example.com", false},
      // "@" is that domain only.
      {L"bob@example.org", true},
      {L"Bob@EXAMPLE.ORG", true},
      {L"bob@mail.example.org", false},
      {L"bob@example.org.uk", false},
      {L"bob@notexample.org", false},
      // "." is the domain and every sub-domain.
      {L"cy@example.net", true},
      {L"cy@mail.example.net", true},
      {L"cy@a.b.EXAMPLE.net", true},
      {L"cy@badexample.net", false},
      {L"cy@example.network", false},
      // No address to match: an X.500 one, an empty one.
      {L"/o=Org/ou=Site/cn=Recipients/cn=ann", false},
      {L"", false},
      {L"@example.org", false},
      {L"ann\u00e9@example.org", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(&c - cases));
    // Entries are stored as narrow strings while addresses are wide, so the entries are widened
    // before they are compared.
    EXPECT_EQ(rules::NeverToMatches(rules::WideEntries(rule), c.address), c.matches);
  }
  // A rule without entries matches nobody, even for an address that is otherwise well formed.
  EXPECT_FALSE(rules::NeverToMatches(std::vector<std::wstring>{}, L"ann@example.com"));
}

}  // namespace
}  // namespace pravel
