// The send as it goes when nothing fails: what is taken off, what the archive
// is called and where it goes, the type check and its message box.
#include <gtest/gtest.h>

#include "addin/send_handler.h"
#include "hostapi/OstrelAPI.h"
#include "shared/settings.h"
#include "tests/send/send_fixture.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/registry_util.h"

namespace pravel::test {
namespace {

constexpr char kArchiveShown[] = "Compressed Attachments";
constexpr char kCaption[] = "Pravel Add-In";

// Both names lie outside the archive types these tests store, so a send with a valid type merges
// the two and leaves one attachment.
ComPtr<MailItem> TwoFiles() {
  ComPtr<MailItem> item = MailItem::Create();
  item->AddContent("a.txt", "alpha");
  item->AddContent("b.doc", "bravo");
  return item;
}

using SendHandler = SendTest;

TEST_F(SendHandler, WithoutAttachmentsNothingIsReadOrMade) {
  // The value 1 shows that Cancel comes back untouched and is not merely normalised to 0 or -1.
  for (int16_t cancel : {0, -1, 1}) {
    ComPtr<MailItem> item = MailItem::Create();
    EXPECT_EQ(Send(item.Get(), cancel), cancel);
    // The exact list shows that the handler stops once it has the count: no attachment is opened.
    EXPECT_EQ(item->Calls(), (std::vector<std::string>{"Attachments", "Count"}));
    // A reader would have created the settings key.
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, settings::kKeyPath));
  }
  int16_t cancel = 0;
  // The null item goes straight to the handler, because Send reads the item's reference count
  // first.
  HandleItemSend(nullptr, cancel);
  EXPECT_EQ(cancel, 0);
}

TEST_F(SendHandler, ArchiveTypeAsStored) {
  struct Case {
    std::optional<std::string> stored;
    // The archive's file name on the item; empty when nothing is compressed.
    std::string archive;
    // True also means a cancelled send and an item left as it was.
    bool messageBox;
  };
  const Case cases[] = {
      {std::nullopt, "attachment.ZIP", false},
      {"", "attachment.ZIP", false},
      {"ZIP", "attachment.ZIP", false},
      // Valid in any letter case, and named as stored.
      {"zip", "attachment.zip", false},
      {"tgz", "attachment.tgz", false},
      {"TAR", "attachment.TAR", false},
      {"Don't compress", "", false},
      // Only the exact text switches compression off; anything else is a type.
      {"don't compress", "", true},
      {"DON'T COMPRESS", "", true},
      {"RAR", "", true},
      {"ZI", "", true},
      {" ZIP", "", true},
      {"ZIP,TAR", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or("(missing)"));
    // All cases run inside one SetUp, so the type stored by the previous case has to be removed by
    // hand; StoreArchiveType does not clear it for a missing value.
    DeleteSettings();
    StoreArchiveType(c.stored);
    ComPtr<MailItem> item = TwoFiles();
    const auto before = ReceivedBy(item.Get());
    // The watcher must be there before the send starts, because a message box holds up its caller
    // until it is closed.
    MessageBoxWatcher boxes(kCaption);
    const int16_t cancel = Send(item.Get());
    EXPECT_EQ(boxes.Boxes().size(), c.messageBox ? 1u : 0u);
    // -1 is VARIANT_TRUE, the value by which COM automation says true.
    EXPECT_EQ(cancel, c.messageBox ? -1 : 0);
    if (c.archive.empty()) {
      EXPECT_EQ(ReceivedBy(item.Get()), before);
      continue;
    }
    const auto after = item->Attachments();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].fileName, c.archive);
    EXPECT_EQ(after[0].displayName, kArchiveShown);
  }
}

TEST_F(SendHandler, MissingKeysGiveZipWithoutNoteAndMakeNoKey) {
  ComPtr<MailItem> item = TwoFiles();
  Send(item.Get());
  ASSERT_EQ(item->Attachments().size(), 1u);
  EXPECT_EQ(item->Attachments()[0].fileName, "attachment.ZIP");
  // The item was compressed with defaults, so the settings were consulted; looking them up must
  // not create either key under either root.
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    EXPECT_FALSE(KeyExists(root, settings::kKeyPath));
    EXPECT_FALSE(KeyExists(root, settings::kPolicyKeyPath));
  }
}

TEST_F(SendHandler, ArchiveTypeAttachmentsStayAndTheRestIsMerged) {
  StoreArchiveType("ZIP");
  ComPtr<MailItem> item = MailItem::Create();
  item->AddContent("a.txt", "alpha");
  item->AddContent("b.doc", "bravo");
  // The content is no archive, so staying on the item depends on the name alone.
  item->AddContent("c.zip", "PK not really");
  Send(item.Get());
  const auto after = item->Attachments();
  ASSERT_EQ(after.size(), 2u);
  // The archive comes before the kept attachment, although it is attached after the merged ones
  // are gone.
  EXPECT_EQ(after[0].fileName, "attachment.ZIP");
  EXPECT_EQ(after[0].displayName, kArchiveShown);
  // These four bytes open a zip file's local header. The kept c.zip starts with "PK" as well but
  // goes on with a blank, so the two cannot be mistaken for each other.
  EXPECT_EQ(after[0].content.substr(0, 4), "PK\3\4");
  EXPECT_EQ(after[1].fileName, "c.zip");
  EXPECT_EQ(after[1].content, "PK not really");
  Publish(item.Get(), "three_attachments", {{"a.txt", "alpha"}, {"b.doc", "bravo"}});
}

TEST_F(SendHandler, WalksFromTheLastAttachmentToTheFirst) {
  StoreArchiveType("ZIP");
  ComPtr<MailItem> item = MailItem::Create();
  item->AddContent("a.txt", "alpha");
  item->AddContent("b.zip", "kept");
  item->AddContent("c.txt", "charlie");
  Send(item.Get());
  std::vector<std::string> walk;
  for (const std::string& call : item->Calls()) {
    // Searching backwards from position 0 can match at the start only, which makes this a prefix
    // test.
    const bool read = call.rfind("PathName(", 0) == 0 || call.rfind("FileName(", 0) == 0;
    const bool change = call.rfind("SaveAsFile(", 0) == 0 || call.rfind("Delete(", 0) == 0 || call.rfind("Add(", 0) == 0;
    if (read || change) walk.push_back(call);
  }
  // Both names are read before anything changes, and every attachment is
  // saved; only once the archive exists are the merged ones deleted, the
  // last first, and the archive attached.
  EXPECT_EQ(walk, (std::vector<std::string>{"PathName(c.txt)", "FileName(c.txt)", "SaveAsFile(c.txt)",
                                            "PathName(b.zip)", "FileName(b.zip)", "PathName(a.txt)",
                                            "FileName(a.txt)", "SaveAsFile(a.txt)", "Delete(c.txt)",
                                            "Delete(a.txt)", "Add(attachment.ZIP)"}));
  // Every access starts again from the item: the collection is fetched anew
  // for each call, the attachment anew for each of its members.
  const auto& calls = item->Calls();
  // Each call is judged by the ones just before it. The bounds are asserted first, as an unsigned
  // index below zero would wrap round. A property read needs three predecessors: "Attachments",
  // "Item(" and "PropertyAccessor(". The accessor call itself falls into the last branch with the
  // other attachment members and needs the first two.
  for (size_t i = 0; i < calls.size(); ++i) {
    const std::string& call = calls[i];
    if (call == "Count" || call.rfind("Item(", 0) == 0 || call.rfind("Add(", 0) == 0) {
      ASSERT_GT(i, 0u);
      EXPECT_EQ(calls[i - 1], "Attachments") << call;
    } else if (call.rfind("GetProperty(", 0) == 0) {
      ASSERT_GT(i, 2u);
      EXPECT_EQ(calls[i - 1].rfind("PropertyAccessor(", 0), 0u) << call;
      EXPECT_EQ(calls[i - 2].rfind("Item(", 0), 0u) << call;
      EXPECT_EQ(calls[i - 3], "Attachments") << call;
    } else if (call != "Attachments" && call != "BodyFormat" && call != "HTMLBody") {
      ASSERT_GT(i, 1u);
      EXPECT_EQ(calls[i - 1].rfind("Item(", 0), 0u) << call;
      EXPECT_EQ(calls[i - 2], "Attachments") << call;
    }
  }
}

TEST_F(SendHandler, ArchiveExtensionMatch) {
  StoreArchiveType("ZIP");
  struct Case {
    const char* fileName;
    bool stays;
  };
  // The extension must close the name exactly, dot included, in any letter case: ".zip" matches
  // though nothing stands before the dot, while "zip" lacks the dot, and a trailing blank, dot or
  // underscore spoils the match. The byte 0xCD must not pass for an "i".
  const Case cases[] = {
      {"x.zip", true},      {"x.Zip", true},      {"x.ZIP", true},  {".zip", true},
      {"x.zip_", false},    {"x.zip.txt", false}, {"zip", false},   {"x.zi", false},
      {"x.tar.zip", true},  {"x.zip ", false},    {"x.zip.", false}, {"x.z\xCDp", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    ComPtr<MailItem> item = MailItem::Create();
    // This one is merged in each case, so an archive is made whether or not the attachment under
    // test stays. That leaves two attachments when it stays and one when both are merged.
    item->AddContent("other.txt", "o");
    item->AddContent(c.fileName, "content");
    Send(item.Get());
    const auto after = item->Attachments();
    ASSERT_EQ(after.size(), c.stays ? 2u : 1u);
    EXPECT_EQ(after[0].fileName, "attachment.ZIP");
    if (c.stays) {
      EXPECT_EQ(after[1].fileName, c.fileName);
    }
  }
}

TEST_F(SendHandler, FileBackedAttachmentsAreCopiedFromTheirFile) {
  StoreArchiveType("TGZ");
  ComPtr<MailItem> item = MailItem::Create();
  // The first file is merged; the second already has the stored type's extension and stays,
  // file-backed or not.
  item->AddFile(files.Write("linked.txt", "on disk"), AttachmentKind::FileBacked);
  item->AddFile(files.Write("kept.TGZ", "tgz bytes"), AttachmentKind::FileBacked);
  item->AddContent("saved.txt", "in the item");
  Send(item.Get());
  const auto after = item->Attachments();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].fileName, "attachment.TGZ");
  // The two bytes that open a gzip stream, which is what a TGZ file is on the outside.
  EXPECT_EQ(after[0].content.substr(0, 2), "\x1f\x8b");
  EXPECT_EQ(after[1].fileName, "kept.TGZ");
  // The linked file was copied, not saved through Outlook.
  for (const std::string& call : item->Calls()) EXPECT_NE(call, "SaveAsFile(linked.txt)");
  // Its file is the user's: it stays where it was.
  EXPECT_EQ(ReadFile(files.path() + "linked.txt"), "on disk");
  Publish(item.Get(), "file_backed_tgz", {{"linked.txt", "on disk"}, {"saved.txt", "in the item"}});
}

TEST_F(SendHandler, TarArchive) {
  StoreArchiveType("TAR");
  ComPtr<MailItem> item = TwoFiles();
  Send(item.Get());
  ASSERT_EQ(item->Attachments().size(), 1u);
  EXPECT_EQ(item->Attachments()[0].fileName, "attachment.TAR");
  Publish(item.Get(), "tar", {{"a.txt", "alpha"}, {"b.doc", "bravo"}});
}

TEST_F(SendHandler, TwoAttachmentsOfOneNameBothReachTheArchive) {
  StoreArchiveType("zip");
  ComPtr<MailItem> item = MailItem::Create();
  // The walk runs backwards: "latest" takes A.TXT, "later" finds that name taken regardless of
  // case and becomes a.txt_, and "earlier" finds both taken and becomes a.txt__.
  item->AddContent("a.txt", "earlier");
  item->AddContent("a.txt", "later");
  item->AddContent("A.TXT", "latest");
  Send(item.Get());
  ASSERT_EQ(item->Attachments().size(), 1u);
  EXPECT_EQ(item->Attachments()[0].fileName, "attachment.zip");
  // The later one is handled first and keeps the name. The work copies'
  // names differ in more than letter case, which the engine would refuse.
  Publish(item.Get(), "same_names", {{"A.TXT", "latest"}, {"a.txt_", "later"}, {"a.txt__", "earlier"}});
}

TEST_F(SendHandler, AttachmentsWithoutNamesStay) {
  StoreArchiveType("ZIP");
  // With a note stored, an unchanged item shows that the note was held back and not just missing.
  StoreNote("yes");
  ComPtr<MailItem> item = MailItem::Create();
  item->AddAttachment({"", "", "an embedded object", "ole bytes"});
  const auto before = ReceivedBy(item.Get());
  Send(item.Get());
  // Nothing merged and nothing of the archive type kept: no note either.
  EXPECT_EQ(ReceivedBy(item.Get()), before);
}

TEST_F(SendHandler, EveryWorkFolderGoesAndTheirParentStays) {
  StoreArchiveType("ZIP");
  std::string workFolder;
  ComPtr<MailItem> item = TwoFiles();
  // The folder is gone when Send returns, so its path is caught while an attachment is being saved
  // into it.
  item->OnCall("SaveAsFile", [&](const std::string& path) { workFolder = ExtractFilePath(path); });
  Send(item.Get());
  ASSERT_FALSE(workFolder.empty());
  // The trailing backslash is cut off first; with it, ExtractFilePath would give back the same
  // folder and not its parent.
  EXPECT_EQ(ExtractFilePath(workFolder.substr(0, workFolder.size() - 1)), WorkFolderParent());
  const std::string guid = workFolder.substr(WorkFolderParent().size());
  // A GUID in braces has 38 characters, and the path's closing backslash makes 39. The loop below
  // stops before that backslash.
  ASSERT_EQ(guid.size(), 39u) << guid;
  for (size_t i = 0; i < 38; ++i) {
    const char c = guid[i];
    if (i == 0) {
      EXPECT_EQ(c, '{');
    } else if (i == 37) {
      EXPECT_EQ(c, '}');
    } else if (i == 9 || i == 14 || i == 19 || i == 24) {
      EXPECT_EQ(c, '-');
    } else {
      EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << guid;
    }
  }
  EXPECT_FALSE(FolderExists(workFolder));
  EXPECT_TRUE(FolderExists(WorkFolderParent()));
}

TEST_F(SendHandler, InvalidTypeShowsTheMessageAndCancels) {
  StoreArchiveType("ARJ");
  HWND window = CreateWindowExA(0, "STATIC", "Outlook", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);
  SetForegroundWindow(window);
  // The owner check further down depends on this window being in front when the message box opens,
  // so the test stops here if it is not.
  ASSERT_EQ(GetForegroundWindow(), window);
  ComPtr<MailItem> item = TwoFiles();
  const auto before = ReceivedBy(item.Get());
  std::vector<MessageBoxWatcher::Box> boxes;
  int16_t cancel;
  {
    // The boxes are copied out before the watcher goes at the end of this block.
    MessageBoxWatcher watcher(kCaption);
    cancel = Send(item.Get());
    boxes = watcher.Boxes();
  }
  // The window goes before the assertions below, since a failed ASSERT leaves the test at once and
  // would leave the window standing.
  DestroyWindow(window);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "Attachments to this message cannot be compressed, because you have not chosen a valid archive "
            "type:\r\r1. Click the Tools menu, and choose Options,\r2. Select the Pravel tab, and choose an "
            "available archive type.");
  // The box belongs to the window that was in front during the send.
  EXPECT_EQ(boxes[0].owner, window);
  EXPECT_EQ(cancel, -1);
  EXPECT_EQ(ReceivedBy(item.Get()), before);
  // Nothing was made for the send.
  EXPECT_EQ(LeftWorkFolders(), std::vector<std::string>{});
}

TEST_F(SendHandler, WithoutPlugInsNoTypeIsValid) {
  StoreArchiveType("ZIP");
  // ZIP is valid while the plug-ins are loaded, so the refusal here comes from their absence and
  // not from the stored text.
  FreePlugIns();
  ComPtr<MailItem> item = TwoFiles();
  const auto before = ReceivedBy(item.Get());
  MessageBoxWatcher boxes(kCaption);
  const int16_t cancel = Send(item.Get());
  // The suite shares one loading of the plug-ins. They are restored before the checks, so that
  // later tests and TearDownTestSuite find them loaded whatever the outcome.
  LoadPlugIns();
  EXPECT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(cancel, -1);
  EXPECT_EQ(ReceivedBy(item.Get()), before);
}

}  // namespace
}  // namespace pravel::test
