// What the send does when things go wrong or names are odd: no attachment is
// lost, a failure leaves the item as it came (or, once the archive is on it,
// without the note), names never collide and never lead out of the work
// folder.
#include <gtest/gtest.h>

#include "addin/send_handler.h"
#include "shared/settings.h"
#include "tests/send/send_fixture.h"
#include "tests/support/debug_output.h"
#include "tests/support/registry_util.h"

namespace pravel::test {
namespace {

constexpr char kArchiveShown[] = "Compressed Attachments";
constexpr char kNoteShown[] = "How to Extract the Attachments";

// Four attachments, one of the archive type, two of one name.
ComPtr<MailItem> MixedItem() {
  ComPtr<MailItem> item = MailItem::Create();
  item->AddContent("a.txt", "first a");
  item->AddContent("b.doc", "bravo");
  item->AddContent("c.zip", "kept archive");
  item->AddContent("a.txt", "second a");
  return item;
}

// Makes a folder named `name` in every folder of the work folder that `path`
// lies in, and in the work folder itself: no file of that name can be made.
void BlockName(const std::string& path, const std::string& name) {
  const std::string work = ExtractFilePath(path);
  CreateDirectoryA((work + name).c_str(), nullptr);
  for (const std::string& sub : SubFolders(work)) CreateDirectoryA((work + sub + "\\" + name).c_str(), nullptr);
}

using SoundSend = SendTest;

// Whether one of the lines traced starts with `start`.
bool Traced(const DebugOutput& trace, const std::string& start) {
  for (const std::string& line : trace.Lines()) {
    if (line.rfind(start, 0) == 0) return true;
  }
  return false;
}

TEST_F(SoundSend, AnAttachmentThatCannotBeCopiedStaysOnTheItem) {
  StoreArchiveType("ZIP");
  ComPtr<MailItem> item = MailItem::Create();
  const std::string gone = files.Write("gone.txt", "linked");
  item->AddFile(gone, AttachmentKind::FileBacked);
  item->AddContent("b.txt", "bravo");
  DeleteFileA(gone.c_str());
  Send(item.Get());
  const auto after = item->Attachments();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].fileName, "attachment.ZIP");
  EXPECT_EQ(after[1].fileName, "gone.txt");
  EXPECT_EQ(after[1].content, "linked");
  Publish(item.Get(), "copy_failed", {{"b.txt", "bravo"}});
}

TEST_F(SoundSend, AnAttachmentOutlookCannotSaveStaysAndTheOthersAreMerged) {
  StoreArchiveType("ZIP");
  ComPtr<MailItem> item = MixedItem();
  item->PlanFault({.member = "SaveAsFile", .hr = E_ACCESSDENIED, .fileName = "b.doc"});
  DebugOutput trace;
  Send(item.Get());
  EXPECT_TRUE(Traced(trace, "Pravel: bringing in an attachment failed (HRESULT 0x80070005): attachment 2 \"b.doc\" "
                            "stays: Outlook did not save it: "));
  const auto after = ReceivedBy(item.Get());
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0].displayName, kArchiveShown);
  EXPECT_EQ(after[1], (Received{"b.doc", "b.doc", "bravo"}));
  EXPECT_EQ(after[2].fileName, "c.zip");
}

// How many calls of `member` a send of MixedItem makes before its first
// Delete: a failure planned for the next one comes while the merged
// attachments are taken off. (One while the attachments are read leaves only
// that attachment on the item.)
int CallsBeforeTheFirstDelete(const std::string& member) {
  ComPtr<MailItem> item = MixedItem();
  int16_t cancel = 0;
  HandleItemSend(item.Get(), cancel);
  int n = 0;
  for (const std::string& call : item->Calls()) {
    if (call.rfind("Delete(", 0) == 0) return n;
    n += call == member || call.rfind(member + "(", 0) == 0;
  }
  ADD_FAILURE() << "no Delete";
  return n;
}

TEST_F(SoundSend, AFailureBeforeTheArchiveIsAttachedPutsEverythingBack) {
  struct Case {
    const char* what;
    std::vector<Fault> faults;
    // Something outside the item happening at a call, by the call's argument.
    const char* hookMember;
    void (*hook)(const std::string&);
  };
  const int itemCall = CallsBeforeTheFirstDelete("Item");
  const int attachmentsCall = CallsBeforeTheFirstDelete("Attachments");
  const Case cases[] = {
      {"Delete refused", {{.member = "Delete", .hr = E_FAIL, .call = 2}}, "", nullptr},
      {"Item refused", {{.member = "Item", .hr = E_OUTOFMEMORY, .call = itemCall + 1}}, "", nullptr},
      {"Attachments refused",
       {{.member = "Attachments", .hr = RPC_E_DISCONNECTED, .call = attachmentsCall + 2}},
       "",
       nullptr},
      {"first Count refused", {{.member = "Count", .hr = E_FAIL}}, "", nullptr},
      {"second Count refused", {{.member = "Count", .hr = E_FAIL, .call = 2}}, "", nullptr},
      {"archive Add refused", {{.member = "Add", .hr = E_FAIL, .fileName = "attachment.ZIP"}}, "", nullptr},
      // A work copy is gone between its copy and the merge.
      {"work copy gone before the merge",
       {},
       "SaveAsFile",
       [](const std::string& path) {
         if (ExtractFileName(path) == "a.txt_") DeleteFileA((ExtractFilePath(path) + "b.doc").c_str());
       }},
      // The engine cannot create the archive: a folder stands in its place.
      {"engine fails",
       {},
       "SaveAsFile",
       [](const std::string& path) { BlockName(path, "attachment.ZIP"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreArchiveType("ZIP");
    StoreNote("yes");
    ComPtr<MailItem> item = MixedItem();
    const auto before = ReceivedBy(item.Get());
    for (const Fault& f : c.faults) item->PlanFault(f);
    if (c.hook) item->OnCall(c.hookMember, c.hook);
    DebugOutput trace;
    EXPECT_EQ(Send(item.Get(), 0), 0);
    // Every attachment in its place, under its name, with its content.
    EXPECT_EQ(ReceivedBy(item.Get()), before);
    // The failure the handler swallowed is traced.
    EXPECT_TRUE(Traced(trace, "Pravel: the send handler failed (HRESULT 0x"));
  }
}

// Without a temporary directory there is no work folder: the send makes
// nothing and the item goes as it came.
TEST_F(SoundSend, WithoutATemporaryDirectoryTheItemGoesAsItCame) {
  StoreArchiveType("ZIP");
  wchar_t tmp[32767], temp[32767];
  const bool hadTmp = GetEnvironmentVariableW(L"TMP", tmp, 32767) != 0;
  const bool hadTemp = GetEnvironmentVariableW(L"TEMP", temp, 32767) != 0;
  // Longer than any path GetTempPath hands out.
  const std::wstring tooLong = L"C:\\" + std::wstring(300, L'x');
  SetEnvironmentVariableW(L"TMP", tooLong.c_str());
  SetEnvironmentVariableW(L"TEMP", tooLong.c_str());
  ComPtr<MailItem> item = MixedItem();
  const auto before = ReceivedBy(item.Get());
  int16_t cancel = 0;
  HandleItemSend(item.Get(), cancel);
  SetEnvironmentVariableW(L"TMP", hadTmp ? tmp : nullptr);
  SetEnvironmentVariableW(L"TEMP", hadTemp ? temp : nullptr);
  EXPECT_EQ(cancel, 0);
  EXPECT_EQ(ReceivedBy(item.Get()), before);
  for (const std::string& call : item->Calls()) EXPECT_EQ(call.find("SaveAsFile"), std::string::npos) << call;
}

TEST_F(SoundSend, SettingsOfAnotherKindCountAsAbsent) {
  // Numbers where strings belong, and no other layer: ZIP, without the note.
  SetDword(HKEY_LOCAL_MACHINE, settings::kKeyPath, "", 1);
  SetDword(HKEY_LOCAL_MACHINE, settings::kKeyPath, "note", 1);
  ComPtr<MailItem> item = MixedItem();
  DebugOutput trace;
  EXPECT_EQ(Send(item.Get(), 0), 0);
  const auto after = item->Attachments();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].fileName, "attachment.ZIP");
  EXPECT_EQ(after[1].fileName, "c.zip");
  EXPECT_TRUE(trace.Lines().empty());
}

TEST_F(SoundSend, AFailingNoteLeavesTheArchiveWithoutTheNote) {
  struct Case {
    const char* what;
    std::optional<Fault> fault;
    bool blockNote;
  };
  const Case cases[] = {
      {"note Add refused", Fault{.member = "Add", .hr = E_FAIL, .fileName = "attachment.html"}, false},
      {"note cannot be written", std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeleteSettings();
    StoreArchiveType("ZIP");
    StoreNote("yes");
    ComPtr<MailItem> item = MixedItem();
    if (c.fault) item->PlanFault(*c.fault);
    if (c.blockNote) {
      item->OnCall("Add", [](const std::string& source) {
        if (ExtractFileName(source) == "attachment.ZIP") BlockName(source, "attachment.html");
      });
    }
    DebugOutput trace;
    EXPECT_EQ(Send(item.Get(), 0), 0);
    EXPECT_TRUE(Traced(trace, "Pravel: the send's extraction note failed (HRESULT 0x"));
    const auto after = item->Attachments();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].displayName, kArchiveShown);
    EXPECT_EQ(after[1].fileName, "c.zip");
  }
}

TEST_F(SoundSend, LinkedFilesOfOneNameBothReachTheArchive) {
  StoreArchiveType("ZIP");
  CreateDirectoryA((files.path() + "one").c_str(), nullptr);
  CreateDirectoryA((files.path() + "two").c_str(), nullptr);
  ComPtr<MailItem> item = MailItem::Create();
  item->AddFile(files.Write("one\\report.txt", "from one"), AttachmentKind::FileBacked);
  item->AddFile(files.Write("two\\report.txt", "from two"), AttachmentKind::FileBacked);
  item->AddContent("report.txt", "saved");
  Send(item.Get());
  ASSERT_EQ(item->Attachments().size(), 1u);
  Publish(item.Get(), "linked_same_names",
          {{"report.txt", "saved"}, {"report.txt_", "from two"}, {"report.txt__", "from one"}});
}

TEST_F(SoundSend, AUsersAttachmentHtmlIsKeptBesideTheNote) {
  StoreArchiveType("ZIP");
  StoreNote("yes");
  ComPtr<MailItem> item = MailItem::Create();
  item->AddContent("attachment.html", "<p>the user's own page</p>");
  item->AddContent("b.txt", "bravo");
  // A name like the send's own folder in the work folder.
  item->AddContent("Pravel", "plain name");
  Send(item.Get());
  const auto after = item->Attachments();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].displayName, kNoteShown);
  EXPECT_EQ(after[0].fileName, "attachment.html");
  EXPECT_EQ(after[0].content.substr(0, 8), "<html>\r\n");
  EXPECT_EQ(after[1].displayName, kArchiveShown);
  Publish(item.Get(), "user_attachment_html",
          {{"attachment.html", "<p>the user's own page</p>"}, {"b.txt", "bravo"}, {"Pravel_", "plain name"}});
}

TEST_F(SoundSend, OutsideNamesStayInsideTheWorkFolder) {
  StoreArchiveType("ZIP");
  const struct {
    const char* fileName;
    const char* entry;
  } cases[] = {
      {"..\\..\\escaped.txt", ".._.._escaped.txt"},
      {"..\\..\\..\\..\\..\\..\\windows\\win.ini", ".._.._.._.._.._.._windows_win.ini"},
      {"sub/dir/slashed.txt", "sub_dir_slashed.txt"},
      {"C:drive.txt", "C_drive.txt"},
      {"CON", "CON_"},
      {"nul.txt", "nul_.txt"},
      {"COM1.log", "COM1_.log"},
      {"lpt9", "lpt9_"},
      {"aux .txt", "aux_ .txt"},
      {"a?b*c.txt", "a_b_c.txt"},
      {"x<y>z|w\"q.txt", "x_y_z_w_q.txt"},
      {"tab\tname.txt", "tab_name.txt"},
      {"trailing. ", "trailing"},
      {"..", "_"},
  };
  ComPtr<MailItem> item = MailItem::Create();
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& c : cases) {
    item->AddContent(c.fileName, std::string("content of ") + c.entry);
    entries.emplace_back(c.entry, std::string("content of ") + c.entry);
  }
  std::vector<std::string> written;
  item->OnCall("SaveAsFile", [&](const std::string& path) { written.push_back(path); });
  const std::string gizmoras = ExtractFilePath(WorkFolderParent().substr(0, WorkFolderParent().size() - 1));
  Send(item.Get());

  ASSERT_EQ(written.size(), std::size(cases));
  const std::string work = ExtractFilePath(written[0]);
  EXPECT_EQ(ExtractFilePath(work.substr(0, work.size() - 1)), WorkFolderParent());
  for (const std::string& path : written) EXPECT_EQ(ExtractFilePath(path), work) << path;
  EXPECT_FALSE(FileExists(gizmoras + "escaped.txt"));
  EXPECT_FALSE(FileExists(gizmoras + ".._.._escaped.txt"));
  ASSERT_EQ(item->Attachments().size(), 1u);
  EXPECT_EQ(item->Attachments()[0].fileName, "attachment.ZIP");
  Publish(item.Get(), "outside_names", entries);
}

TEST_F(SoundSend, WhatCannotBePutBackStaysOnDisk) {
  StoreArchiveType("ZIP");
  ComPtr<MailItem> item = MailItem::Create();
  item->AddContent("a.txt", "alpha");
  item->AddContent("b.txt", "bravo");
  // Outlook refuses the archive, and then to take b.txt back.
  item->PlanFault({.member = "Add", .hr = E_FAIL, .fileName = "attachment.ZIP"});
  item->PlanFault({.member = "Add", .hr = E_FAIL, .times = 0, .fileName = "b.txt"});
  int16_t cancel = 0;
  HandleItemSend(item.Get(), cancel);
  EXPECT_EQ(cancel, 0);
  EXPECT_EQ(ReceivedBy(item.Get()), (std::vector<Received>{{"a.txt", "a.txt", "alpha"}}));
  const std::vector<std::string> left = LeftWorkFolders();
  ASSERT_EQ(left.size(), 1u);
  const std::string work = WorkFolderParent() + left[0] + "\\";
  EXPECT_EQ(ReadFile(work + "b.txt"), "bravo");
  RemoveTree(work);
}

TEST_F(SoundSend, PutBackUnderTheFileName) {
  StoreArchiveType("ZIP");
  ComPtr<MailItem> item = MailItem::Create();
  item->AddContent("a.txt", "one", "First A");
  item->AddFile(files.Write("a.txt", "two"), AttachmentKind::FileBacked);
  item->AddContent("CON", "device");
  item->PlanFault({.member = "Add", .hr = E_FAIL, .fileName = "attachment.ZIP"});
  Send(item.Get());
  // Back in place, each with its content and the name the user saw; the file
  // name is what Outlook takes from the copy attached, so a name Windows
  // cannot hold comes back made safe.
  EXPECT_EQ(ReceivedBy(item.Get()), (std::vector<Received>{{"First A", "a.txt", "one"},
                                                            {"a.txt", "a.txt", "two"},
                                                            {"CON", "CON_", "device"}}));
}

// An attached Outlook item can only come back as the .msg file Outlook saved
// of it; the trace says so, and the name shown stays its subject.
TEST_F(SoundSend, AnAttachedItemPutBackComesBackAsAMessageFile) {
  StoreArchiveType("ZIP");
  ComPtr<MailItem> item = MailItem::Create();
  AttachmentData embedded{{}, "", "RE: Budget 2024", "msg bytes"};
  embedded.type = standin::kEmbeddedItem;
  item->AddAttachment(embedded);
  item->PlanFault({.member = "Add", .hr = E_FAIL, .fileName = "attachment.ZIP"});
  DebugOutput trace;
  Send(item.Get());
  EXPECT_EQ(ReceivedBy(item.Get()), (std::vector<Received>{{"RE: Budget 2024", "RE_ Budget 2024.msg", "msg bytes"}}));
  EXPECT_TRUE(Traced(trace, "Pravel: putting an attachment back: the attached item \"RE: Budget 2024\" came back "
                            "as a .msg file, no longer an Outlook item\n"));
}

}  // namespace
}  // namespace pravel::test
