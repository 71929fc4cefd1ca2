// Messages as people write them, through the send handler and the real
// engine: pictures that an HTML body shows, hidden attachments, OLE objects
// and attached Outlook items stay where they are or arrive as they should,
// and every name arrives exactly, in any script. What each recipient gets is
// also checked by python, bsdtar and unzip (check_received.py).
#include <gtest/gtest.h>

#include "addin/kept_attachments.h"
#include "shared/win/ansi.h"
#include "shared/win/utf8.h"
#include "tests/send/send_fixture.h"
#include "tests/support/debug_output.h"

namespace pravel::test {
namespace {

using standin::AttachmentData;
using standin::OutlookVersion;

constexpr char kArchiveShown[] = "Compressed Attachments";
constexpr char kContentIdTag[] = "0x3712001F";

AttachmentData File(std::string name, std::string content) { return {{}, name, name, std::move(content)}; }

AttachmentData Picture(std::string name, std::optional<std::string> contentId = std::nullopt) {
  AttachmentData a = File(std::move(name), "\x89PNG picture bytes");
  a.contentId = std::move(contentId);
  return a;
}

struct Message {
  const char* what;
  OutlookVersion outlook;
  long bodyFormat;
  std::string htmlBody;
  std::vector<AttachmentData> attachments;
  // The file names that stay on the item, in their order, after the archive.
  std::vector<std::string> stay;
  // The archive's entries: name and content.
  std::vector<std::pair<std::string, std::string>> archive;
  // The case folder for the native checks; the type of its archive.
  const char* published;
  const char* type = "ZIP";
};

class RealMessages : public SendTest {
 protected:
  void SendAndCheck(const Message& m) {
    SCOPED_TRACE(m.what);
    StoreArchiveType(m.type);
    ComPtr<MailItem> item = MailItem::Create();
    item->ActAs(m.outlook);
    item->SetBody(m.bodyFormat, m.htmlBody);
    for (const AttachmentData& a : m.attachments) item->AddAttachment(a);
    EXPECT_EQ(Send(item.Get()), 0);
    const auto after = item->Attachments();
    ASSERT_EQ(after.size(), m.stay.size() + 1);
    EXPECT_EQ(after[0].displayName, kArchiveShown);
    std::vector<std::string> stayed;
    for (size_t i = 1; i < after.size(); ++i) stayed.push_back(after[i].fileName);
    EXPECT_EQ(stayed, m.stay);
    // What stays is untouched: its content and its properties.
    for (size_t i = 1; i < after.size(); ++i) {
      for (const AttachmentData& a : m.attachments) {
        if (a.fileName == after[i].fileName && a.displayName == after[i].displayName)
          EXPECT_EQ(after[i].content, a.content) << a.fileName;
      }
    }
    Publish(item.Get(), m.published, m.archive);
  }
};

const std::string kSignature =
    "<html><body><p>Regards,</p><img src=\"cid:SIG-Logo-7f3a\" alt=\"logo\">"
    "<img src='cid:image001.png@01D9A1B2.C3D4E5F0'></body></html>";

TEST_F(RealMessages, PicturesTheHtmlBodyShowsStay) {
  const Message messages[] = {
      {"by content id, in any letter case, where Outlook has PropertyAccessor",
       OutlookVersion::k2007,
       standin::kHtmlBody,
       kSignature,
       {File("report.pdf", "the report"), Picture("logo.png", "sig-logo-7F3A"),
        // Named as a pasted picture, but its own content id is not referenced.
        Picture("image001.png", "other@01D9"), File("figures.csv", "1,2,3")},
       {"logo.png"},
       {{"report.pdf", "the report"}, {"image001.png", "\x89PNG picture bytes"}, {"figures.csv", "1,2,3"}},
       "inline_by_content_id"},
      {"one by content id, one without a content id by its file name",
       OutlookVersion::k2007,
       standin::kHtmlBody,
       kSignature,
       {File("report.pdf", "the report"), Picture("logo.png", "sig-logo-7f3a"), Picture("image001.png"),
        File("figures.csv", "1,2,3")},
       {"logo.png", "image001.png"},
       {{"report.pdf", "the report"}, {"figures.csv", "1,2,3"}},
       "inline_two_pictures"},
      {"by file name, where Outlook has no PropertyAccessor",
       OutlookVersion::k2002,
       standin::kHtmlBody,
       kSignature,
       {File("report.pdf", "the report"), Picture("image001.png"), Picture("image001.png.txt"),
        Picture("image002.png"), File("figures.csv", "1,2,3")},
       {"image001.png"},
       {{"report.pdf", "the report"},
        {"image001.png.txt", "\x89PNG picture bytes"},
        {"image002.png", "\x89PNG picture bytes"},
        {"figures.csv", "1,2,3"}},
       "inline_by_file_name"},
      {"Outlook 2000, without BodyFormat: an HTML body is one that is not empty",
       OutlookVersion::k2000,
       standin::kHtmlBody,
       kSignature,
       {Picture("image001.png"), File("figures.csv", "1,2,3")},
       {"image001.png"},
       {{"figures.csv", "1,2,3"}},
       "inline_outlook_2000"},
      {"a plain-text body shows no pictures",
       OutlookVersion::k2007,
       standin::kPlainBody,
       kSignature,
       {Picture("logo.png", "sig-logo-7f3a"), File("figures.csv", "1,2,3")},
       {},
       {{"logo.png", "\x89PNG picture bytes"}, {"figures.csv", "1,2,3"}},
       "inline_plain_body"},
  };
  for (const Message& m : messages) SendAndCheck(m);
}

TEST_F(RealMessages, HiddenAttachmentsOleObjectsAndAttachedItems) {
  auto hidden = [](bool h) {
    AttachmentData a = File(h ? "hidden.dat" : "shown.dat", h ? "out of sight" : "in sight");
    a.hidden = h;
    return a;
  };
  auto flagged = [](long flags) {
    AttachmentData a = File("flags" + std::to_string(flags) + ".dat", "flags");
    a.attachFlags = flags;
    return a;
  };
  auto ole = [] {
    AttachmentData a{{}, "", "Picture (Device Independent Bitmap)", "ole stream"};
    a.type = standin::kOleObject;
    return a;
  };
  auto item = [](std::string shown, std::string fileName) {
    AttachmentData a{{}, std::move(fileName), std::move(shown), "\xD0\xCF\x11\xE0 msg bytes"};
    a.type = standin::kEmbeddedItem;
    return a;
  };
  const std::string msg = "\xD0\xCF\x11\xE0 msg bytes";
  const Message messages[] = {
      {"hidden, and referenced by the HTML body (ATT_MHTML_REF)",
       OutlookVersion::k2007,
       standin::kHtmlBody,
       "<html><body>no pictures</body></html>",
       {hidden(true), hidden(false), flagged(4), flagged(5), flagged(2)},
       {"hidden.dat", "flags4.dat", "flags5.dat"},
       {{"shown.dat", "in sight"}, {"flags2.dat", "flags"}},
       "hidden"},
      {"an RTF message with an OLE object",
       OutlookVersion::k2002,
       standin::kRichTextBody,
       "",
       {File("a.txt", "alpha"), ole(), File("b.txt", "bravo")},
       {""},
       {{"a.txt", "alpha"}, {"b.txt", "bravo"}},
       "ole_object"},
      {"attached Outlook items",
       OutlookVersion::k2007,
       standin::kPlainBody,
       "",
       {item("Meeting notes", ""), item("Minutes.MSG", "Minutes.MSG"), item("Re: budget?", "x.msg"),
        item("", "Fallback")},
       {},
       {{"Meeting notes.msg", msg}, {"Minutes.MSG", msg}, {"Re_ budget_.msg", msg}, {"Fallback.msg", msg}},
       "attached_items"},
  };
  for (const Message& m : messages) SendAndCheck(m);
}

TEST_F(RealMessages, NamesInAnyScriptArriveExactly) {
  // Under code page 1252 none of these could be spelled; the last two differ
  // only in a character outside it, and two Greek ones only in case.
  const std::vector<std::pair<std::string, std::string>> names = {
      {"报告.pdf", "Chinese"},          {"Ανάλυση.txt", "Greek"},        {"Отчёт.doc", "Cyrillic"},
      {"party 🎉.jpg", "emoji"},        {"Präsentation.txt", "Latin-1"}, {"αβγ.txt", "lower"},
      {"ΑΒΓ.TXT", "upper"},             {"Zoë ū.txt", "u macron"},       {"Zoë ŭ.txt", "u breve"},
  };
  for (const char* type : {"ZIP", "TGZ"}) {
    Message m{"names", OutlookVersion::k2007, standin::kPlainBody, "", {}, {}, {},
              std::string(type) == "ZIP" ? "unicode_names_zip" : "unicode_names_tgz", type};
    for (const auto& [name, content] : names) m.attachments.push_back(File(name, content));
    // The later one is handled first and keeps its name.
    m.archive = {{"报告.pdf", "Chinese"}, {"Ανάλυση.txt", "Greek"},        {"Отчёт.doc", "Cyrillic"},
                 {"party 🎉.jpg", "emoji"}, {"Präsentation.txt", "Latin-1"}, {"αβγ.txt_", "lower"},
                 {"ΑΒΓ.TXT", "upper"},      {"Zoë ū.txt", "u macron"},       {"Zoë ŭ.txt", "u breve"}};
    SendAndCheck(m);
  }
}

// An attached item is named by its subject, and a file name may hold what a
// path would separate: nothing of either is cut off, and what Windows refuses
// in a file name, or drops from its end, arrives as the recipient's Windows
// would have it.
TEST_F(RealMessages, SubjectsAndFileNamesArriveWholeWithTheirColonsAndSlashes) {
  auto attachedItem = [](std::string subject, std::string content) {
    AttachmentData a{{}, "", std::move(subject), std::move(content)};
    a.type = standin::kEmbeddedItem;
    return a;
  };
  Message m{"colons and slashes", OutlookVersion::k2007, standin::kPlainBody, "",
            {attachedItem("RE: Budget 2024", "reply"), attachedItem("FW: Budget 2024", "forward"),
             attachedItem("Meeting 10:30", "meeting"), attachedItem("RE: Budget 2024", "second reply"),
             File("Q1/Q2 figures.xls", "figures"), File("notes.txt ", "notes"), File("report.", "report"),
             File("a\\b:c.txt", "separators"), File(" . ", "nothing left")},
            {},
            // The later one of two names is handled first and keeps it.
            {{"RE_ Budget 2024.msg_", "reply"},
             {"FW_ Budget 2024.msg", "forward"},
             {"Meeting 10_30.msg", "meeting"},
             {"RE_ Budget 2024.msg", "second reply"},
             {"Q1_Q2 figures.xls", "figures"},
             {"notes.txt", "notes"},
             {"report", "report"},
             {"a_b_c.txt", "separators"},
             {"_", "nothing left"}},
            "colons_and_slashes"};
  SendAndCheck(m);
}

// Names of up to 255 characters arrive whole, although the work folder's path
// and such a name pass MAX_PATH. Wine does not hold paths to MAX_PATH, so
// what shows the way round it is that Outlook, which does, is never handed
// a longer path to save to.
TEST_F(RealMessages, NamesOf255CharactersArriveWhole) {
  StoreArchiveType("ZIP");
  const std::string saved = std::string(251, 's') + ".txt";
  const std::string linked = std::string(251, 'l') + ".txt";
  ComPtr<MailItem> item = MailItem::Create();
  item->AddFile(files.Write(linked, "linked"), AttachmentKind::FileBacked);
  item->AddAttachment(File(saved, "saved"));
  std::vector<std::string> targets;
  item->OnCall("SaveAsFile", [&](const std::string& path) { targets.push_back(path); });
  EXPECT_EQ(Send(item.Get()), 0);
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_LT(Utf8ToWide(targets[0]).size(), static_cast<size_t>(MAX_PATH)) << targets[0];
  ASSERT_EQ(item->Attachments().size(), 1u);
  Publish(item.Get(), "long_names", {{saved, "saved"}, {linked, "linked"}});
}

// Outlook refuses PathName or FileName for some kinds of attachment: that
// one stays on the item as it came, and the others are merged.
TEST_F(RealMessages, AnAttachmentWhoseNamesOutlookRefusesStaysAlone) {
  for (const char* member : {"PathName", "FileName"}) {
    SCOPED_TRACE(member);
    StoreArchiveType("ZIP");
    ComPtr<MailItem> item = MailItem::Create();
    item->AddAttachment(File("a.txt", "alpha"));
    item->AddAttachment(File("refused.doc", "refused"));
    item->AddAttachment(File("c.txt", "charlie"));
    item->PlanFault({.member = member, .hr = E_ACCESSDENIED, .times = 0, .fileName = "refused.doc"});
    test::DebugOutput trace;
    EXPECT_EQ(Send(item.Get()), 0);
    const auto after = item->Attachments();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].displayName, kArchiveShown);
    EXPECT_EQ(after[1].fileName, "refused.doc");
    EXPECT_EQ(after[1].content, "refused");
    const std::vector<std::string> lines = trace.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Pravel: bringing in an attachment failed (HRESULT 0x80070005): attachment 2 stays: "
                             "Outlook refused its names: ",
                             0),
              0u)
        << lines[0];
    Publish(item.Get(), std::string("refused_") + member, {{"a.txt", "alpha"}, {"c.txt", "charlie"}});
  }
}

// A linked file whose name is outside the code page is copied (or linked) by
// its wide name and keeps it; the user's file stays as it was.
TEST_F(RealMessages, LinkedFilesInAnyScript) {
  StoreArchiveType("ZIP");
  const std::wstring folder = AnsiToWide(files.path());
  const std::wstring path = folder + L"\u65e5\u672c\u8a9e.txt";
  {
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    DWORD put = 0;
    WriteFile(out, "nihongo", 7, &put, nullptr);
    CloseHandle(out);
  }
  ComPtr<MailItem> item = MailItem::Create();
  item->AddFile(files.path() + "日本語.txt", AttachmentKind::FileBacked);
  Send(item.Get());
  ASSERT_EQ(item->Attachments().size(), 1u);
  EXPECT_EQ(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  Publish(item.Get(), "linked_unicode", {{"日本語.txt", "nihongo"}});
}

// How references are found in a body: where they end, letter case, and
// the two ways an attachment is matched.
TEST(InlineReferences, MatchWholeReferencesInAnyCase) {
  const InlineReferences refs(
      L"<img src=\"cid:Logo-1\"><IMG SRC='CID:image001.png@01D9A1B2.C3D4E5F0'>"
      L"<td style=\"background: url(cid:back.gif)\">acid:rain.png cid:\u03a7\u03ac\u03c1\u03c4\u03b7\u03c2.png cid:");
  const struct {
    const wchar_t* contentId;
    bool found;
  } ids[] = {{L"logo-1", true}, {L"LOGO-1", true}, {L"Logo", false}, {L"Logo-10", false},
             {L"image001.png@01d9a1b2.c3d4e5f0", true}, {L"back.gif", true}, {L"rain.png", false}, {L"", false}};
  for (const auto& c : ids) EXPECT_EQ(refs.HasContentId(c.contentId), c.found) << WideToUtf8(c.contentId);
  const struct {
    const wchar_t* fileName;
    bool found;
  } names[] = {{L"image001.png", true}, {L"IMAGE001.PNG", true}, {L"image001", false}, {L"image001.pn", false},
               {L"back.gif", true}, {L"rain.png", false}, {L"\u03c7\u03ac\u03c1\u03c4\u03b7\u03c2.png", true},
               {L"", false}};
  for (const auto& c : names) EXPECT_EQ(refs.HasFileName(c.fileName), c.found) << WideToUtf8(c.fileName);
  EXPECT_TRUE(InlineReferences(L"<p>no pictures</p>").Empty());
}

// A member that an Outlook lacks or that fails is not known: the send goes on
// and merges what it would merge without it.
TEST_F(RealMessages, MembersThatFailAreNotKnown) {
  for (const char* member : {"Type", "PropertyAccessor", "GetProperty", "BodyFormat", "HTMLBody", "DisplayName"}) {
    SCOPED_TRACE(member);
    StoreArchiveType("ZIP");
    ComPtr<MailItem> item = MailItem::Create();
    item->SetBody(standin::kHtmlBody, kSignature);
    item->AddAttachment(File("a.txt", "alpha"));
    AttachmentData embedded{{}, "Notes.msg", "Notes", "msg"};
    embedded.type = standin::kEmbeddedItem;
    item->AddAttachment(embedded);
    item->PlanFault({.member = member, .hr = E_FAIL, .times = 0});
    EXPECT_EQ(Send(item.Get()), 0);
    const auto after = item->Attachments();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].displayName, kArchiveShown);
  }
}

}  // namespace
}  // namespace pravel::test
