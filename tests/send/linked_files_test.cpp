// Attachments linked to the user's files come into the work folder as hard
// links where the volume allows it, so that their bytes are not copied; the
// send never changes the user's file, whether it succeeds, fails or puts the
// attachments back.
#include <gtest/gtest.h>

#include "shared/win/handles.h"
#include "tests/send/send_fixture.h"
#include "tests/support/debug_output.h"

namespace pravel::test {
namespace {

struct FileState {
  std::string content;
  DWORD attributes = 0;
  FILETIME written{};
  DWORD links = 0;
  bool operator==(const FileState& o) const {
    return content == o.content && attributes == o.attributes && written.dwLowDateTime == o.written.dwLowDateTime &&
           written.dwHighDateTime == o.written.dwHighDateTime && links == o.links;
  }
};

FileState StateOf(const std::string& path) {
  FileState state;
  state.content = ReadFile(path);
  FileHandle file(CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (file && GetFileInformationByHandle(file.Get(), &info)) {
    state.attributes = info.dwFileAttributes;
    state.written = info.ftLastWriteTime;
    state.links = info.nNumberOfLinks;
  }
  return state;
}

DWORD Links(const std::string& path) { return StateOf(path).links; }

using LinkedFiles = SendTest;

TEST_F(LinkedFiles, AreLinkedWhileTheArchiveIsMadeAndLeftAsTheyWere) {
  StoreArchiveType("ZIP");
  const std::string plain = files.Write("plan.txt", "the site plan");
  const std::string hidden = files.Write("hidden.txt", "kept out of sight");
  SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
  // Read-only: deleting a link to it would take clearing the attribute it
  // shares with the user's file, so it is copied.
  const std::string readOnly = files.Write("fixed.txt", "do not change");
  SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
  const FileState before[] = {StateOf(plain), StateOf(hidden), StateOf(readOnly)};

  ComPtr<MailItem> item = MailItem::Create();
  for (const std::string& f : {plain, hidden, readOnly}) item->AddFile(f, AttachmentKind::FileBacked);
  DWORD links[3] = {};
  item->OnCall("Add", [&](const std::string&) {
    links[0] = Links(plain);
    links[1] = Links(hidden);
    links[2] = Links(readOnly);
  });
  Send(item.Get());

  EXPECT_EQ(links[0], 2u);
  EXPECT_EQ(links[1], 2u);
  EXPECT_EQ(links[2], 1u);
  EXPECT_TRUE(StateOf(plain) == before[0]);
  EXPECT_TRUE(StateOf(hidden) == before[1]);
  EXPECT_TRUE(StateOf(readOnly) == before[2]);
  ASSERT_EQ(item->Attachments().size(), 1u);
  Publish(item.Get(), "linked_files",
          {{"fixed.txt", "do not change"}, {"hidden.txt", "kept out of sight"}, {"plan.txt", "the site plan"}});
  SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(LinkedFiles, PutBackAfterAFailureLeavesThemAsTheyWere) {
  StoreArchiveType("ZIP");
  const std::string a = files.Write("a.txt", "alpha");
  const std::string b = files.Write("b.txt", "bravo");
  const FileState before[] = {StateOf(a), StateOf(b)};
  ComPtr<MailItem> item = MailItem::Create();
  item->AddFile(a, AttachmentKind::FileBacked);
  item->AddFile(b, AttachmentKind::FileBacked);
  const auto attached = ReceivedBy(item.Get());
  item->PlanFault({.member = "Add", .hr = E_FAIL, .fileName = "attachment.ZIP"});
  Send(item.Get());
  EXPECT_EQ(ReceivedBy(item.Get()), attached);
  EXPECT_TRUE(StateOf(a) == before[0]);
  EXPECT_TRUE(StateOf(b) == before[1]);
}

// A file that another program holds open without sharing links (or copies)
// by name and still cannot be read: it stays on the item, the others are
// merged, and the user's file is untouched.
TEST_F(LinkedFiles, OneHeldOpenWithoutSharingStays) {
  StoreArchiveType("ZIP");
  const std::string held = files.Write("held.xls", "open in another program");
  const std::string free = files.Write("free.txt", "nobody holds me");
  ComPtr<MailItem> item = MailItem::Create();
  item->AddFile(held, AttachmentKind::FileBacked);
  item->AddFile(free, AttachmentKind::FileBacked);
  item->AddContent("saved.txt", "in the item");
  const auto before = ReceivedBy(item.Get());
  {
    FileHandle lock(CreateFileA(held.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    DebugOutput trace;
    Send(item.Get());
    const std::vector<std::string> lines = trace.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Pravel: bringing in an attachment failed (error 32): attachment 1 \"" + held +
                            "\" stays: its file does not open for reading\n");
  }
  const auto after = ReceivedBy(item.Get());
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].displayName, "Compressed Attachments");
  EXPECT_EQ(after[1], before[0]);
  EXPECT_EQ(ReadFile(held), "open in another program");
  Publish(item.Get(), "held_open", {{"free.txt", "nobody holds me"}, {"saved.txt", "in the item"}});
}

// A file on another file system cannot be linked: it is copied. Wine's Z:
// drive reaches /dev/shm, a memory file system, where there is one.
TEST_F(LinkedFiles, FromAnotherVolumeAreCopied) {
  if (GetFileAttributesA("Z:\\dev\\shm") == INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << "no Z:\\dev\\shm";
  const std::string folder = "Z:\\dev\\shm\\pravel-link-test-" + std::to_string(GetCurrentProcessId());
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  const std::string file = folder + "\\elsewhere.txt";
  {
    FileHandle out(CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    DWORD put = 0;
    ASSERT_TRUE(WriteFile(out.Get(), "far away", 8, &put, nullptr));
  }
  StoreArchiveType("ZIP");
  ComPtr<MailItem> item = MailItem::Create();
  item->AddFile(file, AttachmentKind::FileBacked);
  DWORD links = 0;
  item->OnCall("Add", [&](const std::string&) { links = Links(file); });
  Send(item.Get());
  EXPECT_EQ(links, 1u);
  EXPECT_EQ(ReadFile(file), "far away");
  ASSERT_EQ(item->Attachments().size(), 1u);
  EXPECT_EQ(item->Attachments()[0].fileName, "attachment.ZIP");
  DeleteFileA(file.c_str());
  RemoveDirectoryA(folder.c_str());
}

}  // namespace
}  // namespace pravel::test
