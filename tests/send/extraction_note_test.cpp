// The extraction note: when it is added, where, and its bytes.
#include <gtest/gtest.h>

#include "shared/settings.h"
#include "tests/send/send_fixture.h"
#include "tests/support/registry_util.h"

namespace pravel::test {
namespace {

// The name shown for the attachment; its file name is a different one, attachment.html.
constexpr char kNoteShown[] = "How to Extract the Attachments";

// The note for a type, written out in full.
std::string ExpectedNote(const std::string& type) {
  // Used at three places in the text. The note is compared byte for byte, so the CRLF line ends
  // and the blank before each closing b tag count too.
  const std::string link = "<a href=\"http://www.example.com/files/TolvaneLumbra2003.exe\">";
  return "<html>\r\n"
         "<head>\r\n"
         "<title>Tolvane Lumbra 2003</title>\r\n"
         "</head>\r\n"
         "<body style=\"font-family: Tahoma; font-size: 10pt\">\r\n"
         "<p>This email contains a <b>" + type + " </b>attachment. It is strongly recommended that you\r\n" +
         link + "download\r\n"
         "Lumbra</a> to extract the files inside this compressed attachment.</p>\r\n"
         "<p>" + link + "Lumbra</a>\r\n"
         "integrates with Outlook 2000/2002, transparently compressing your email\r\n"
         "attachments, just like this email you received. It also makes archives appear as\r\n"
         "regular folders in Explorer, so you can easily browse, compress, and extract\r\n"
         "your archives. It supports 26 archive types for compression and 40 for\r\n"
         "extraction.</p>\r\n"
         "<p>If you already have a compression tool installed on your computer which can\r\n"
         "extract <b>" + type + " </b>files, you do not need to\r\n" +
         link + "download\r\n"
         "Lumbra</a> to extract this attachment.</p>\r\n"
         "</body>\r\n"
         "</html>\r\n";
}

using ExtractionNote = SendTest;

TEST_F(ExtractionNote, BytesForTheTypeAsStored) {
  // The type goes into the note and the archive's extension in the case it was stored: "Tgz" gives
  // attachment.Tgz, not attachment.tgz.
  for (const char* type : {"ZIP", "zip", "Tgz"}) {
    SCOPED_TRACE(type);
    StoreArchiveType(type);
    StoreNote("yes");
    ComPtr<MailItem> item = MailItem::Create();
    item->AddContent("a.txt", "alpha");
    Send(item.Get());
    const auto after = item->Attachments();
    // The archive has taken the place of a.txt, and the note is the second attachment.
    ASSERT_EQ(after.size(), 2u);
    // Added after the archive, also at position 1.
    EXPECT_EQ(after[0].displayName, kNoteShown);
    EXPECT_EQ(after[0].fileName, "attachment.html");
    EXPECT_EQ(after[0].content, ExpectedNote(type));
    EXPECT_EQ(after[1].fileName, std::string("attachment.") + type);
  }
}

TEST_F(ExtractionNote, OnlyTheExactYesSwitchesItOn) {
  // Two kinds of nothing are covered: "" is a stored empty string, and nullopt is no value at all.
  // Case and surrounding blanks both matter.
  const std::optional<std::string> values[] = {"yes", "Yes", "YES", "no", "", " yes", "yes ", std::nullopt};
  for (const auto& value : values) {
    SCOPED_TRACE(value.value_or("(missing)"));
    // This takes away the archive type as well, so the archive below gets its .ZIP from the
    // default.
    DeleteSettings();
    StoreNote(value);
    ComPtr<MailItem> item = MailItem::Create();
    item->AddContent("a.txt", "alpha");
    Send(item.Get());
    const auto after = item->Attachments();
    const bool on = value == std::optional<std::string>("yes");
    ASSERT_EQ(after.size(), on ? 2u : 1u);
    // The archive is last with or without the note, which goes in front of it.
    EXPECT_EQ(after.back().fileName, "attachment.ZIP");
    if (on) {
      EXPECT_EQ(after[0].displayName, kNoteShown);
    }
  }
}

TEST_F(ExtractionNote, KeptArchivesAloneGetTheNote) {
  StoreNote("yes");
  ComPtr<MailItem> item = MailItem::Create();
  item->AddContent("c.zip", "zip one");
  // "Zip" in mixed case still counts as an archive of the chosen type, so this file is kept and
  // not packed again.
  item->AddFile(files.Write("d.Zip", "zip two"), AttachmentKind::FileBacked);
  Send(item.Get());
  const auto after = item->Attachments();
  // The note and the two kept archives. A third archive made from them would bring the count to
  // four, and packing them together would bring it down to two.
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0].displayName, kNoteShown);
  EXPECT_EQ(after[0].content, ExpectedNote("ZIP"));
  EXPECT_EQ(after[1].fileName, "c.zip");
  EXPECT_EQ(after[2].fileName, "d.Zip");
  Publish(item.Get(), "kept_archives_with_note", {});
}

TEST_F(ExtractionNote, KeptArchivesWithoutNoteLeaveTheItemAsItWas) {
  StoreNote("no");
  ComPtr<MailItem> item = MailItem::Create();
  item->AddContent("c.zip", "zip one");
  const auto before = ReceivedBy(item.Get());
  Send(item.Get());
  // With nothing to compress and no note to add, names, contents and order must all be the same as
  // before the send.
  EXPECT_EQ(ReceivedBy(item.Get()), before);
}

// An archive of the type that the user attached gets the note, whatever a
// rule decided for the other attachments.
TEST_F(ExtractionNote, AKeptArchiveGetsTheNoteUnderEveryRule) {
  // Data that hardly shrinks, so that an archive of it cannot save the 50 percent that the last
  // case asks for.
  const std::string noise = Incompressible(4000);
  // Each case holds back its other attachment by one rule: a type never compressed, five bytes
  // against a minimum of 100 KB, or a saving too small.
  const struct {
    const char* what;
    const char* rule;
    const char* value;
    const char* other;
    // A std::string rather than a char pointer, since the noise may contain zero bytes, at which a
    // C string would end.
    std::string content;
  } cases[] = {
      {"never", "never", "jpg", "photo.jpg", "JFIF"},
      {"minsize", "minsize", "100", "a.txt", "small"},
      {"minsaving", "minsaving", "50", "noise.bin", noise},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the rule of the case before would still apply. A minimum size of 100 KB left in
    // place would hold back the 4000 bytes of noise, and the minimum saving would never be put to
    // the test.
    DeleteSettings();
    StoreArchiveType("ZIP");
    StoreNote("yes");
    SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, c.rule, c.value);
    ComPtr<MailItem> item = MailItem::Create();
    item->AddContent("c.zip", "the user's archive");
    item->AddContent(c.other, c.content);
    Send(item.Get());
    // Comparing the whole list also shows that no attachment.ZIP was made and that the other
    // attachment kept its name and bytes.
    EXPECT_EQ(ReceivedBy(item.Get()), (std::vector<Received>{{kNoteShown, "attachment.html", ExpectedNote("ZIP")},
                                                              {"c.zip", "c.zip", "the user's archive"},
                                                              {c.other, c.other, c.content}}));
  }
}

}  // namespace
}  // namespace pravel::test
