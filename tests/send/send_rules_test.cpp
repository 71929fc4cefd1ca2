// The send rules at work: a table of messages and rule values sent through
// the send handler with the real engine and stand-in items, below and above
// each threshold, with the never list in mixed letter case, everything
// excluded, a message turned back after the merge, values of the wrong kind,
// and the statistics after each send; and never lists as users write them,
// in the registry and on the rules page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/send_rules.h"
#include "shared/settings.h"
#include "shared/statistics.h"
#include "tests/options/page_fixture.h"
#include "tests/send/send_fixture.h"
#include "tests/support/registry_util.h"

namespace pravel::test {
namespace {

using Names = std::vector<std::string>;

// Text that the engine packs to a sliver of its size.
std::string Compressible(size_t n) {
  std::string text;
  while (text.size() < n) text += "the quarterly figures, once more; ";
  text.resize(n);
  return text;
}

struct Attachment {
  const char* name;
  std::string content;
};

// A rule value as stored: a text, a number (REG_DWORD), or nothing.
struct Stored {
  std::optional<std::string> text;
  std::optional<DWORD> number;
};
const Stored kMissing{};
Stored Text(const char* t) { return {t, std::nullopt}; }
Stored Number(DWORD n) { return {std::nullopt, n}; }

enum class Outcome { Compressed, AsItCame };

struct Case {
  const char* name;
  Stored minSaving, minSize, never;
  std::vector<Attachment> attachments;
  Outcome outcome;
  // Compressed: the file names on the item afterwards, the archive first,
  // and the names the archive holds.
  Names onTheItem = {};
  Names merged = {};
};

const size_t k10KB = 10 * 1024;

const Case kCases[] = {
    {"defaults compress everything", kMissing, kMissing, kMissing,
     {{"a.txt", Compressible(3000)}, {"b.bin", Incompressible(3000)}}, Outcome::Compressed,
     {"attachment.html", "attachment.ZIP"}, {"a.txt", "b.bin"}},
    {"no minimum saving keeps an archive larger than its files", Text("0"), kMissing, kMissing,
     {{"noise.bin", Incompressible(4000)}}, Outcome::Compressed, {"attachment.html", "attachment.ZIP"},
     {"noise.bin"}},
    {"saving above the minimum", Text("50"), kMissing, kMissing, {{"a.txt", Compressible(20000)}},
     Outcome::Compressed, {"attachment.html", "attachment.ZIP"}, {"a.txt"}},
    {"saving below the minimum turns the message back after the merge", Text("50"), kMissing, kMissing,
     {{"a.txt", Compressible(2000)}, {"noise.bin", Incompressible(8000)}}, Outcome::AsItCame},
    {"saving of 90 from text that packs", Text("90"), kMissing, kMissing, {{"a.txt", Compressible(50000)}},
     Outcome::Compressed, {"attachment.html", "attachment.ZIP"}, {"a.txt"}},
    {"size one byte below the minimum", kMissing, Text("10"), kMissing,
     {{"a.txt", Compressible(k10KB - 100)}, {"b.txt", Compressible(99)}}, Outcome::AsItCame},
    {"size exactly the minimum", kMissing, Text("10"), kMissing,
     {{"a.txt", Compressible(k10KB - 100)}, {"b.txt", Compressible(100)}}, Outcome::Compressed,
     {"attachment.html", "attachment.ZIP"}, {"a.txt", "b.txt"}},
    {"the never list in mixed letter case", kMissing, kMissing, Text("JPG,pdf,Mp3"),
     {{"a.txt", Compressible(500)}, {"photo.Jpg", "JFIF"}, {"scan.PDF", "%PDF"}, {"song.mp3", "ID3"}},
     Outcome::Compressed, {"attachment.html", "attachment.ZIP", "photo.Jpg", "scan.PDF", "song.mp3"},
     {"a.txt"}},
    {"files staying by the never list count for no size", kMissing, Text("1"), Text("png"),
     {{"a.txt", Compressible(600)}, {"big.png", Incompressible(5000)}}, Outcome::AsItCame},
    {"everything excluded", kMissing, kMissing, Text("jpg,pdf"),
     {{"photo.jpg", "JFIF"}, {"SCAN.PDF", "%PDF"}}, Outcome::AsItCame},
    {"values of the wrong kind count as their defaults", Text("ninety"), Number(999), Text("tar.gz"),
     {{"photo.jpg", Incompressible(2000)}}, Outcome::Compressed, {"attachment.html", "attachment.ZIP"},
     {"photo.jpg"}},
    {"numbers out of range count as their defaults", Text("95"), Text("-4"), Number(1),
     {{"noise.bin", Incompressible(2000)}}, Outcome::Compressed, {"attachment.html", "attachment.ZIP"},
     {"noise.bin"}},
    {"a size beyond the cap is the cap", kMissing, Text("2147483648"), kMissing,
     {{"a.txt", Compressible(50000)}}, Outcome::AsItCame},
    {"a size of many digits is the cap", kMissing, Text("99999999999999999999999"), kMissing,
     {{"a.txt", Compressible(50000)}}, Outcome::AsItCame},
};

class SendRules : public SendTest {
 protected:
  void SetUp() override {
    SendTest::SetUp();
    DeleteTree(HKEY_CURRENT_USER, statistics::kKeyPath);
  }
  void TearDown() override {
    DeleteTree(HKEY_CURRENT_USER, statistics::kKeyPath);
    SendTest::TearDown();
  }
  static void StoreRule(const char* name, const Stored& value) {
    if (value.text) SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, name, *value.text);
    if (value.number) SetDword(HKEY_LOCAL_MACHINE, settings::kKeyPath, name, *value.number);
  }
};

Names FileNames(const MailItem* item) {
  Names names;
  for (const auto& a : item->Attachments()) names.push_back(a.fileName);
  return names;
}

TEST_F(SendRules, ATableOfMessagesAndRuleValues) {
  statistics::Statistics expected;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DeleteSettings();
    StoreArchiveType("ZIP");
    StoreNote("yes");
    StoreRule(rules::kMinSavingValue, c.minSaving);
    StoreRule(rules::kMinSizeValue, c.minSize);
    StoreRule(rules::kNeverValue, c.never);
    ComPtr<MailItem> item = MailItem::Create();
    uint64_t mergedBytes = 0;
    for (const Attachment& a : c.attachments) {
      item->AddContent(a.name, a.content);
      if (std::find(c.merged.begin(), c.merged.end(), a.name) != c.merged.end()) mergedBytes += a.content.size();
    }
    const auto before = ReceivedBy(item.Get());

    EXPECT_EQ(Send(item.Get()), 0);

    if (c.outcome == Outcome::AsItCame) {
      // Every attachment as the user attached it, in its place, and no note.
      EXPECT_EQ(ReceivedBy(item.Get()), before);
      ++expected.leftAsTheyCame;
    } else {
      EXPECT_EQ(FileNames(item.Get()), c.onTheItem);
      const auto after = item->Attachments();
      ASSERT_GE(after.size(), 2u);
      const std::string& archive = after[1].content;
      EXPECT_EQ(archive.substr(0, 4), "PK\3\4");
      for (const std::string& name : c.merged) EXPECT_NE(archive.find(name), std::string::npos) << name;
      // The files staying by rule are on the item as they came.
      for (size_t i = 2; i < after.size(); ++i) {
        const std::string& name = after[i].fileName;
        auto it = std::find_if(c.attachments.begin(), c.attachments.end(),
                               [&](const Attachment& a) { return name == a.name; });
        ASSERT_NE(it, c.attachments.end()) << name;
        EXPECT_EQ(after[i].content, it->content);
      }
      ++expected.compressed;
      expected.bytesMerged += mergedBytes;
      expected.bytesSent += archive.size();
    }
    // Updated once per send, after the archive is on the item.
    EXPECT_EQ(statistics::Read(), expected);
  }
}

TEST_F(SendRules, AMessageWithoutAttachmentsOrNotCompressedCountsForNothing) {
  SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, rules::kMinSizeValue, "1000");
  ComPtr<MailItem> empty = MailItem::Create();
  Send(empty.Get());
  StoreArchiveType("Don't compress");
  ComPtr<MailItem> item = MailItem::Create();
  item->AddContent("a.txt", "alpha");
  Send(item.Get());
  // Only archives of the type: nothing merged, but no rule turned it back either.
  StoreArchiveType("ZIP");
  ComPtr<MailItem> archives = MailItem::Create();
  archives->AddContent("c.zip", "PK not really");
  Send(archives.Get());
  EXPECT_EQ(statistics::Read(), statistics::Statistics{});
}

TEST_F(SendRules, StatisticsThatCannotBeWrittenLeaveTheSendAsItIs) {
  VolatileKeyGuard blocked(HKEY_CURRENT_USER, "Software\\Tolvane\\Pravel\\2.0");
  StoreArchiveType("ZIP");
  ComPtr<MailItem> item = MailItem::Create();
  item->AddContent("a.txt", Compressible(5000));
  Send(item.Get());
  EXPECT_EQ(FileNames(item.Get()), (Names{"attachment.ZIP"}));
  ComPtr<MailItem> back = MailItem::Create();
  SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, rules::kMinSizeValue, "100");
  back->AddContent("a.txt", "alpha");
  const auto before = ReceivedBy(back.Get());
  Send(back.Get());
  EXPECT_EQ(ReceivedBy(back.Get()), before);
  EXPECT_EQ(statistics::Read(), statistics::Statistics{});
}

// The never list as users write it, by hand in the registry and typed into
// the rules page's field for more types, each with one message of these
// attachments.
const Attachment kNeverMessage[] = {{"notes.txt", Compressible(3000)}, {"photo.JPG", "JFIF photo"},
                                    {"scan.png", "PNG scan"},          {"plan.tif", "TIFF plan"},
                                    {"budget.xls", "figures"}};

struct NeverList {
  const char* published;
  const char* written;
  // The value as the page stores it, and the attachments that stay.
  const char* stored;
  Names stay;
};

const NeverList kNeverLists[] = {
    {"never_dots", ".jpg,.png", "jpg,png", {"photo.JPG", "scan.png"}},
    {"never_semicolons", "jpg;png", "jpg,png", {"photo.JPG", "scan.png"}},
    {"never_blanks", "jpg tif", "jpg,tif", {"photo.JPG", "plan.tif"}},
    {"never_mixed", " .JPG; tif\tPNG,, ", "jpg,tif,png", {"photo.JPG", "scan.png", "plan.tif"}},
    {"never_bad_entries", "tar.gz,jpg a*b;..png tif", "jpg,tif", {"photo.JPG", "plan.tif"}},
};

enum class Writer { Registry, RulesPage };

TEST_F(SendRules, NeverListsWrittenInTheRegistryAndOnTheRulesPage) {
  for (const NeverList& list : kNeverLists) {
    for (Writer writer : {Writer::Registry, Writer::RulesPage}) {
      const bool onThePage = writer == Writer::RulesPage;
      SCOPED_TRACE(std::string(list.written) + (onThePage ? " typed on the page" : " in the registry"));
      DeleteSettings();
      StoreArchiveType("ZIP");
      StoreNote("yes");
      if (onThePage) {
        RulesPageUnderTest page;
        page.Type("MoreTypes", list.written);
        EXPECT_EQ(StoredRule(rules::kNeverValue), list.stored);
      } else {
        SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, rules::kNeverValue, list.written);
      }
      ComPtr<MailItem> item = MailItem::Create();
      std::vector<std::pair<std::string, std::string>> merged;
      for (const Attachment& a : kNeverMessage) {
        item->AddContent(a.name, a.content);
        if (std::find(list.stay.begin(), list.stay.end(), a.name) == list.stay.end())
          merged.emplace_back(a.name, a.content);
      }

      EXPECT_EQ(Send(item.Get()), 0);

      Names onTheItem = {"attachment.html", "attachment.ZIP"};
      onTheItem.insert(onTheItem.end(), list.stay.begin(), list.stay.end());
      EXPECT_EQ(FileNames(item.Get()), onTheItem);
      const auto after = item->Attachments();
      for (size_t i = 2; i < after.size(); ++i) {
        auto it = std::find_if(std::begin(kNeverMessage), std::end(kNeverMessage),
                               [&](const Attachment& a) { return after[i].fileName == a.name; });
        ASSERT_NE(it, std::end(kNeverMessage)) << after[i].fileName;
        EXPECT_EQ(after[i].content, it->content);
      }
      Publish(item.Get(), std::string(list.published) + (onThePage ? "_page" : "_registry"), merged);
    }
  }
}

}  // namespace
}  // namespace pravel::test
