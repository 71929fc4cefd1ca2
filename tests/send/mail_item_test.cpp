#include "mail_item.h"

#include <gtest/gtest.h>

#include "temp_dir.h"
#include "win/com_error.h"
#include "win/dispatch.h"

namespace pravel::standin {
namespace {

using test::ReadFile;
using test::TempDir;

Variant Attachments(MailItem* item) { return GetProperty(item, L"Attachments"); }
long Count(MailItem* item) { return AsLong(GetProperty(AsDispatch(Attachments(item)), L"Count")); }
Variant Attachment(MailItem* item, long i) { return CallMethod(AsDispatch(Attachments(item)), L"Item", i); }
std::string Property(MailItem* item, long i, const wchar_t* name) {
  return AsAnsiString(GetProperty(AsDispatch(Attachment(item, i)), name));
}
void Add(MailItem* item, const std::string& source, long position, const std::string& displayName) {
  CallMethod(AsDispatch(Attachments(item)), L"Add", Variant::FromAnsi(source), 1L, position,
             Variant::FromAnsi(displayName));
}
HRESULT FailureOf(auto&& call) {
  try {
    call();
  } catch (const ComError& e) {
    return e.hr();
  }
  return S_OK;
}

std::vector<std::string> FileNames(const MailItem* item) {
  std::vector<std::string> names;
  for (const AttachmentData& a : item->Attachments()) names.push_back(a.fileName);
  return names;
}

class MailItemTest : public testing::Test {
 protected:
  void TearDown() override {
    // Everything handed out was released again.
    EXPECT_EQ(item->LiveObjects(), 0);
    EXPECT_EQ(item->RefCount(), 1u);
  }
  TempDir dir;
  ComPtr<MailItem> item = MailItem::Create();
};

TEST_F(MailItemTest, FileBackedAndContentOnlyAttachments) {
  item->AddFile(dir.Write("report.doc", "doc bytes"), AttachmentKind::FileBacked);
  item->AddContent("notes.txt", "text bytes");
  ASSERT_EQ(Count(item.Get()), 2);
  EXPECT_EQ(Property(item.Get(), 1, L"PathName"), dir.path() + "report.doc");
  EXPECT_EQ(Property(item.Get(), 1, L"FileName"), "report.doc");
  EXPECT_EQ(Property(item.Get(), 2, L"PathName"), "");
  EXPECT_EQ(Property(item.Get(), 2, L"FileName"), "notes.txt");
  // Names are found whatever their letter case, as in Outlook.
  EXPECT_EQ(AsAnsiString(GetProperty(AsDispatch(Attachment(item.Get(), 2)), L"filename")), "notes.txt");
  EXPECT_EQ(FailureOf([&] { GetProperty(item.Get(), L"Subject"); }), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(FailureOf([&] { Attachment(item.Get(), 3); }), DISP_E_BADINDEX);
  EXPECT_EQ(FailureOf([&] { Attachment(item.Get(), 0); }), DISP_E_BADINDEX);
}

TEST_F(MailItemTest, SaveAsFileWritesTheContentAndDeleteTakesTheAttachmentOff) {
  item->AddContent("a.txt", "first");
  item->AddContent("b.txt", std::string("se\0cond", 7));
  CallMethod(AsDispatch(Attachment(item.Get(), 2)), L"SaveAsFile", Variant::FromAnsi(dir.path() + "saved"));
  EXPECT_EQ(ReadFile(dir.path() + "saved"), std::string("se\0cond", 7));

  Variant held = Attachment(item.Get(), 1);
  CallMethod(AsDispatch(held), L"Delete");
  EXPECT_EQ(FileNames(item.Get()), (std::vector<std::string>{"b.txt"}));
  // A deleted attachment answers nothing any more.
  EXPECT_NE(FailureOf([&] { GetProperty(AsDispatch(held), L"FileName"); }), S_OK);
  EXPECT_EQ(item->LiveObjects(), 1);
}

TEST_F(MailItemTest, AddCopiesTheBytesAtOnceAndHonoursPosition) {
  item->AddContent("a.txt", "a");
  item->AddContent("b.txt", "b");
  const std::string source = dir.Write("new.bin", "new bytes");
  Add(item.Get(), source, 1, "Shown Name");
  DeleteFileA(source.c_str());
  Add(item.Get(), dir.Write("mid.bin", "m"), 3, "Mid");
  Add(item.Get(), dir.Write("end.bin", "e"), 99, "End");
  CallMethod(AsDispatch(Attachments(item.Get())), L"Add", Variant::FromAnsi(dir.Write("plain.bin", "p")));

  const std::vector<AttachmentData> list = item->Attachments();
  ASSERT_EQ(FileNames(item.Get()),
            (std::vector<std::string>{"new.bin", "a.txt", "mid.bin", "b.txt", "end.bin", "plain.bin"}));
  EXPECT_EQ(list[0].content, "new bytes");
  EXPECT_EQ(list[0].displayName, "Shown Name");
  EXPECT_EQ(list[0].pathName, "");
  EXPECT_EQ(list[5].displayName, "plain.bin");

  const long before = Count(item.Get());
  EXPECT_EQ(FailureOf([&] { Add(item.Get(), dir.path() + "missing.bin", 1, "x"); }),
            HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FailureOf([&] { Add(item.Get(), dir.path() + "a", 0, "x"); }), E_INVALIDARG);
  EXPECT_EQ(FailureOf([&] {
              CallMethod(AsDispatch(Attachments(item.Get())), L"Add", Variant::FromAnsi(dir.Write("r.bin", "r")),
                         4L);
            }),
            E_INVALIDARG);
  EXPECT_EQ(Count(item.Get()), before);
}

TEST_F(MailItemTest, PlannedFaultsHitTheCallsTheyName) {
  item->AddContent("a.txt", "a");
  item->AddContent("b.txt", "b");
  item->PlanFault({.member = "SaveAsFile", .hr = E_ACCESSDENIED, .fileName = "b.txt"});
  item->PlanFault({.member = "Count", .hr = E_OUTOFMEMORY, .call = 2, .times = 2});
  item->PlanFault({.member = "Add", .hr = E_FAIL, .times = 0, .fileName = "attachment.html"});

  auto save = [&](long i) {
    return FailureOf([&] {
      CallMethod(AsDispatch(Attachment(item.Get(), i)), L"SaveAsFile", Variant::FromAnsi(dir.path() + "x"));
    });
  };
  EXPECT_EQ(save(1), S_OK);
  EXPECT_EQ(save(2), E_ACCESSDENIED);
  EXPECT_EQ(save(2), S_OK);

  const HRESULT counts[] = {FailureOf([&] { Count(item.Get()); }), FailureOf([&] { Count(item.Get()); }),
                            FailureOf([&] { Count(item.Get()); }), FailureOf([&] { Count(item.Get()); })};
  EXPECT_EQ(counts[0], S_OK);
  EXPECT_EQ(counts[1], E_OUTOFMEMORY);
  EXPECT_EQ(counts[2], E_OUTOFMEMORY);
  EXPECT_EQ(counts[3], S_OK);

  const std::string note = dir.Write("attachment.html", "<html>");
  EXPECT_EQ(FailureOf([&] { Add(item.Get(), note, 1, "n"); }), E_FAIL);
  EXPECT_EQ(FailureOf([&] { Add(item.Get(), note, 1, "n"); }), E_FAIL);
  EXPECT_EQ(FailureOf([&] { Add(item.Get(), dir.Write("other.html", "o"), 1, "o"); }), S_OK);
  // A refused call changes nothing.
  EXPECT_EQ(FileNames(item.Get()), (std::vector<std::string>{"other.html", "a.txt", "b.txt"}));
}

TEST_F(MailItemTest, HooksRunBeforeTheCallDoesItsWork) {
  item->AddContent("a.txt", "a");
  std::vector<std::string> seen;
  item->OnCall("SaveAsFile", [&](const std::string& path) {
    seen.push_back(path);
    CreateDirectoryA(path.c_str(), nullptr);
  });
  item->OnCall("Add", [&](const std::string& source) { seen.push_back(source); });
  const std::string target = dir.path() + "taken";
  // The folder that the hook made in its place refuses the file.
  EXPECT_NE(FailureOf([&] {
              CallMethod(AsDispatch(Attachment(item.Get(), 1)), L"SaveAsFile", Variant::FromAnsi(target));
            }),
            S_OK);
  Add(item.Get(), dir.Write("b.txt", "b"), 1, "b");
  EXPECT_EQ(seen, (std::vector<std::string>{target, dir.path() + "b.txt"}));
}

TEST_F(MailItemTest, LogsEveryCall) {
  item->AddContent("a.txt", "a");
  Property(item.Get(), 1, L"PathName");
  Add(item.Get(), dir.Write("z.zip", "z"), 1, "Z");
  EXPECT_EQ(item->Calls(),
            (std::vector<std::string>{"Attachments", "Item(1)", "PathName(a.txt)", "Attachments", "Add(z.zip)"}));
}

TEST_F(MailItemTest, BuiltFromFilesAndWrittenAsReceived) {
  ComPtr<MailItem> built = MailItem::FromFiles({dir.Write("one.txt", "1"), dir.Write("two.txt", "22")});
  built->AddContent("three.txt", "333", "Third One");
  EXPECT_EQ(FileNames(built.Get()), (std::vector<std::string>{"one.txt", "two.txt", "three.txt"}));
  EXPECT_EQ(built->Attachments()[0].pathName, "");

  built->WriteReceived(dir.path() + "received");
  EXPECT_EQ(ReadFile(dir.path() + "received\\attachments.txt"),
            "1\tone.txt\tone.txt\n2\ttwo.txt\ttwo.txt\n3\tThird One\tthree.txt\n");
  EXPECT_EQ(ReadFile(dir.path() + "received\\2\\two.txt"), "22");
  EXPECT_EQ(ReadFile(dir.path() + "received\\3\\three.txt"), "333");
  EXPECT_THROW(MailItem::FromFiles({dir.path() + "missing.txt"}), std::exception);
}

}  // namespace
}  // namespace pravel::standin
