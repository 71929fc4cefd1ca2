#include "standin/mail_item.h"

#include <gtest/gtest.h>

#include "hostapi/Outlook_TLB.h"
#include "shared/win/ansi.h"
#include "shared/win/com_error.h"
#include "shared/win/dispatch.h"
#include "tests/support/com_calls.h"
#include "tests/support/temp_dir.h"

namespace pravel::standin {
namespace {

using test::FailureOf;

using test::ReadFile;
using test::TempDir;

Variant Attachments(MailItem* item) { return GetProperty(item, L"Attachments"); }
// The collection is fetched anew for this one read. Its Variant is a temporary that lives to the
// end of the full expression, which keeps the borrowed pointer from AsDispatch valid during the
// call.
long Count(MailItem* item) { return AsLong(GetProperty(AsDispatch(Attachments(item)), L"Count")); }
// The index runs from 1 to Count; 0 or Count + 1 fails with DISP_E_BADINDEX.
Variant Attachment(MailItem* item, long i) { return CallMethod(AsDispatch(Attachments(item)), L"Item", i); }
std::string Property(MailItem* item, long i, const wchar_t* name) {
  return AsAnsiString(GetProperty(AsDispatch(Attachment(item, i)), name));
}
// Gives Add its four arguments in Outlook's order: source, type, position, display name. The type
// 1 is olByValue, a copy of the file's bytes.
void Add(MailItem* item, const std::string& source, long position, const std::string& displayName) {
  CallMethod(AsDispatch(Attachments(item)), L"Add", Variant::FromAnsi(source), 1L, position,
             Variant::FromAnsi(displayName));
}
// Reads the C++ state and not the COM collection, so a check on the order does not depend on the
// calls under test.
std::vector<std::string> FileNames(const MailItem* item) {
  std::vector<std::string> names;
  for (const AttachmentData& a : item->Attachments()) names.push_back(a.fileName);
  return names;
}

class MailItemTest : public testing::Test {
 protected:
  // Runs after the test body has ended, so Variants and pointers that were local to it are already
  // released. A reference kept in a fixture member would still count here.
  void TearDown() override {
    // Everything handed out was released again.
    EXPECT_EQ(item->LiveObjects(), 0);
    // The one reference left is the fixture's own ComPtr, which goes after TearDown.
    EXPECT_EQ(item->RefCount(), 1u);
  }
  TempDir dir;
  // Members are destroyed in reverse order, so the item goes before the folder its file-backed
  // attachments point into.
  ComPtr<MailItem> item = MailItem::Create();
};

TEST_F(MailItemTest, FileBackedAndContentOnlyAttachments) {
  // A file-backed attachment reports the file on disk as its PathName, while one added as content
  // has an empty PathName and just a FileName.
  item->AddFile(dir.Write("report.doc", "doc bytes"), AttachmentKind::FileBacked);
  item->AddContent("notes.txt", "text bytes");
  ASSERT_EQ(Count(item.Get()), 2);
  EXPECT_EQ(Property(item.Get(), 1, L"PathName"), dir.path() + "report.doc");
  EXPECT_EQ(Property(item.Get(), 1, L"FileName"), "report.doc");
  EXPECT_EQ(Property(item.Get(), 2, L"PathName"), "");
  EXPECT_EQ(Property(item.Get(), 2, L"FileName"), "notes.txt");
  // Names are found whatever their letter case, as in Outlook.
  EXPECT_EQ(AsAnsiString(GetProperty(AsDispatch(Attachment(item.Get(), 2)), L"filename")), "notes.txt");
  // A member the item does not offer fails at the name lookup, as with a real IDispatch.
  EXPECT_EQ(FailureOf([&] { GetProperty(item.Get(), L"Subject"); }), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(FailureOf([&] { Attachment(item.Get(), 3); }), DISP_E_BADINDEX);
  EXPECT_EQ(FailureOf([&] { Attachment(item.Get(), 0); }), DISP_E_BADINDEX);
}

TEST_F(MailItemTest, SaveAsFileWritesTheContentAndDeleteTakesTheAttachmentOff) {
  item->AddContent("a.txt", "first");
  // The length is explicit because the bytes hold a zero in the middle: s, e, 0, c, o, n, d are 7.
  // Built from the bare literal the string would end after "se", and a save that stopped at the
  // zero would go unnoticed.
  item->AddContent("b.txt", std::string("se\0cond", 7));
  CallMethod(AsDispatch(Attachment(item.Get(), 2)), L"SaveAsFile", Variant::FromAnsi(dir.path() + "saved"));
  EXPECT_EQ(ReadFile(dir.path() + "saved"), std::string("se\0cond", 7));

  // Holding the Variant keeps the COM object alive past Delete, so the next checks can tell a
  // deleted attachment from a released object.
  Variant held = Attachment(item.Get(), 1);
  CallMethod(AsDispatch(held), L"Delete");
  EXPECT_EQ(FileNames(item.Get()), (std::vector<std::string>{"b.txt"}));
  // A deleted attachment answers nothing any more.
  EXPECT_NE(FailureOf([&] { GetProperty(AsDispatch(held), L"FileName"); }), S_OK);
  // The one live object is the one in `held`; the collections and attachments fetched on the way
  // were temporaries.
  EXPECT_EQ(item->LiveObjects(), 1);
}

TEST_F(MailItemTest, AddCopiesTheBytesAtOnceAndHonoursPosition) {
  item->AddContent("a.txt", "a");
  item->AddContent("b.txt", "b");
  const std::string source = dir.Write("new.bin", "new bytes");
  // Position 1 puts the new one first: a, b becomes new, a, b. Position 3 then gives new, a, mid,
  // b; 99 lies past the end and appends, as does leaving the position out.
  Add(item.Get(), source, 1, "Shown Name");
  // With the source gone, the content checked below can only come from a copy made during Add.
  DeleteFileA(source.c_str());
  Add(item.Get(), dir.Write("mid.bin", "m"), 3, "Mid");
  Add(item.Get(), dir.Write("end.bin", "e"), 99, "End");
  CallMethod(AsDispatch(Attachments(item.Get())), L"Add", Variant::FromAnsi(dir.Write("plain.bin", "p")));

  // This snapshot is taken before the refused calls below, and its indexes are one less than the
  // COM positions.
  const std::vector<AttachmentData> list = item->Attachments();
  ASSERT_EQ(FileNames(item.Get()),
            (std::vector<std::string>{"new.bin", "a.txt", "mid.bin", "b.txt", "end.bin", "plain.bin"}));
  EXPECT_EQ(list[0].content, "new bytes");
  EXPECT_EQ(list[0].displayName, "Shown Name");
  // An attachment added by value has no link to its source file, so its PathName is empty.
  EXPECT_EQ(list[0].pathName, "");
  // Without a display name argument the source's file name is shown.
  EXPECT_EQ(list[5].displayName, "plain.bin");

  const long before = Count(item.Get());
  EXPECT_EQ(FailureOf([&] { Add(item.Get(), dir.path() + "missing.bin", 1, "x"); }),
            HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  // This test never writes a file "a", so E_INVALIDARG instead of a file-not-found failure shows
  // that the position is checked before the source is opened.
  EXPECT_EQ(FailureOf([&] { Add(item.Get(), dir.path() + "a", 0, "x"); }), E_INVALIDARG);
  // The source exists here, so the refusal comes from the type: 4 is olByReference.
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
  // Without `call` and `times` a fault hits the first matching call, once. Saving a.txt does not
  // use it up, the first save of b.txt fails and the second succeeds.
  item->PlanFault({.member = "SaveAsFile", .hr = E_ACCESSDENIED, .fileName = "b.txt"});
  // Starts at the second Count call and lasts for two, so calls 2 and 3 fail while 1 and 4
  // succeed.
  item->PlanFault({.member = "Count", .hr = E_OUTOFMEMORY, .call = 2, .times = 2});
  // With `times` 0 the fault does not run out, so both Adds of attachment.html below fail. For
  // Add, `fileName` is compared with the name of the source file.
  item->PlanFault({.member = "Add", .hr = E_FAIL, .times = 0, .fileName = "attachment.html"});

  // The target is the same for each save, so the last one has to write over what save(1) left
  // there.
  auto save = [&](long i) {
    return FailureOf([&] {
      CallMethod(AsDispatch(Attachment(item.Get(), i)), L"SaveAsFile", Variant::FromAnsi(dir.path() + "x"));
    });
  };
  EXPECT_EQ(save(1), S_OK);
  EXPECT_EQ(save(2), E_ACCESSDENIED);
  EXPECT_EQ(save(2), S_OK);

  // A braced initializer list is evaluated from left to right, so counts[0] is the first Count
  // call and counts[3] the fourth. The planned fault depends on that order.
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
  // The hook holds `seen` by reference and the item outlives it, so nothing after the test body,
  // TearDown included, may call SaveAsFile or Add on this item.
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
  // Hooks receive the full path as it was passed, whereas the call log shows just the file name
  // for Add.
  EXPECT_EQ(seen, (std::vector<std::string>{target, dir.path() + "b.txt"}));
}

TEST_F(MailItemTest, LogsEveryCall) {
  // Setting the item up from C++ leaves no entry in the log; COM calls do.
  item->AddContent("a.txt", "a");
  Property(item.Get(), 1, L"PathName");
  Add(item.Get(), dir.Write("z.zip", "z"), 1, "Z");
  // One Property read makes three entries, since it fetches the collection, the item and then the
  // value. Members of an attachment are logged with its file name, Item with its index.
  EXPECT_EQ(item->Calls(),
            (std::vector<std::string>{"Attachments", "Item(1)", "PathName(a.txt)", "Attachments", "Add(z.zip)"}));
}

TEST_F(MailItemTest, BuiltFromFilesAndWrittenAsReceived) {
  // This is a second item, which TearDown does not look at; it checks the fixture's own.
  ComPtr<MailItem> built = MailItem::FromFiles({dir.Write("one.txt", "1"), dir.Write("two.txt", "22")});
  built->AddContent("three.txt", "333", "Third One");
  EXPECT_EQ(FileNames(built.Get()), (std::vector<std::string>{"one.txt", "two.txt", "three.txt"}));
  // FromFiles takes the content in, so the attachment is not tied to the file it came from.
  EXPECT_EQ(built->Attachments()[0].pathName, "");

  built->WriteReceived(dir.path() + "received");
  // A line holds the number, the display name and the file name, separated by tabs; the third
  // entry, where the two names differ, shows their order. The number is also the folder holding
  // the file, which keeps attachments of equal name apart.
  EXPECT_EQ(ReadFile(dir.path() + "received\\attachments.txt"),
            "1\tone.txt\tone.txt\n2\ttwo.txt\ttwo.txt\n3\tThird One\tthree.txt\n");
  EXPECT_EQ(ReadFile(dir.path() + "received\\2\\two.txt"), "22");
  EXPECT_EQ(ReadFile(dir.path() + "received\\3\\three.txt"), "333");
  EXPECT_THROW(MailItem::FromFiles({dir.path() + "missing.txt"}), std::exception);
}

TEST_F(MailItemTest, AMailItemBeingWrittenOrReceived) {
  // 43 is olMail, the class Outlook reports for a mail item.
  EXPECT_EQ(AsLong(GetProperty(item.Get(), L"Class")), 43);
  // VARIANT_TRUE is -1 and not 1, so the raw field is compared with the VARIANT constants.
  EXPECT_EQ(GetProperty(item.Get(), L"Sent").Get().boolVal, VARIANT_FALSE);
  item->SetSent(true);
  EXPECT_EQ(GetProperty(item.Get(), L"Sent").Get().boolVal, VARIANT_TRUE);
}

// A recipient as the add-in reads it: the address, the type and the address
// entry's type; the SMTP address through PropertyAccessor where there is one.
struct ReadRecipient {
  std::string address;
  long type;
  std::string entryType;
  // PR_SMTP_ADDRESS, or the failure reading it.
  std::string smtp;
  // S_OK when the address was read; otherwise `smtp` keeps the empty string it began with.
  HRESULT smtpFailure;
};

// Reads a recipient, `i` counting from 1. A failure of Address, Type or AddressEntry leaves as an
// exception; a failure on the way to the SMTP address is stored in the result.
ReadRecipient Read(MailItem* item, long i) {
  const Variant recipients = GetProperty(item, L"Recipients");
  const Variant recipient = CallMethod(AsDispatch(recipients), L"Item", i);
  // A borrowed pointer: `recipient` has to stay in scope as long as `r` is used.
  IDispatch* r = AsDispatch(recipient);
  // The braces fix the order of the reads as Address, Type, AddressEntry and its Type, which the
  // log test below expects.
  ReadRecipient read{AsAnsiString(GetProperty(r, L"Address")), AsLong(GetProperty(r, L"Type")),
                     AsAnsiString(GetProperty(AsDispatch(GetProperty(r, L"AddressEntry")), L"Type")), "", S_OK};
  read.smtpFailure = FailureOf([&] {
    const Variant accessor = GetProperty(r, L"PropertyAccessor");
    read.smtp = AsAnsiString(CallMethod(AsDispatch(accessor), L"GetProperty",
                                        Variant::FromAnsi("http://schemas.microsoft.com/mapi/proptag/0x39FE001E")));
  });
  return read;
}

TEST_F(MailItemTest, RecipientsAnswerAsTheOutlookTheItemIs) {
  constexpr HRESULT kNotFound = static_cast<HRESULT>(0x8004010F);
  // A recipient given no type is a To recipient, and one given no address type is "SMTP".
  item->AddRecipient({.name = "Ann", .address = "ann@example.com"});
  item->AddRecipient({.address = "bob@example.org", .type = kCc});
  item->AddRecipient({.address = "/o=Org/ou=Site/cn=Recipients/cn=cy", .type = kBcc, .addressType = "EX",
                      .smtpAddress = "cy@example.net"});
  item->AddRecipient({.address = "/o=Org/ou=Site/cn=Recipients/cn=dee", .addressType = "EX"});
  struct Case {
    OutlookVersion version;
    std::vector<ReadRecipient> expected;
  };
  const Case cases[] = {
      {OutlookVersion::k2007,
       {{"ann@example.com", olTo, "SMTP", "", kNotFound},
        {"bob@example.org", olCC, "SMTP", "", kNotFound},
        {"/o=Org/ou=Site/cn=Recipients/cn=cy", olBCC, "EX", "cy@example.net", S_OK},
        {"/o=Org/ou=Site/cn=Recipients/cn=dee", olTo, "EX", "", kNotFound}}},
      // No PropertyAccessor before 2007.
      {OutlookVersion::k2002,
       {{"ann@example.com", olTo, "SMTP", "", DISP_E_UNKNOWNNAME},
        {"bob@example.org", olCC, "SMTP", "", DISP_E_UNKNOWNNAME},
        {"/o=Org/ou=Site/cn=Recipients/cn=cy", olBCC, "EX", "", DISP_E_UNKNOWNNAME},
        {"/o=Org/ou=Site/cn=Recipients/cn=dee", olTo, "EX", "", DISP_E_UNKNOWNNAME}}},
  };
  for (const Case& c : cases) {
    // The same item changes its version in place, so both cases read the same four recipients. In
    // 2007 a missing address fails in GetProperty with kNotFound; in 2002 PropertyAccessor itself
    // is an unknown name.
    item->ActAs(c.version);
    ASSERT_EQ(AsLong(GetProperty(AsDispatch(GetProperty(item.Get(), L"Recipients")), L"Count")), 4);
    for (long i = 1; i <= 4; ++i) {
      SCOPED_TRACE(i);
      const ReadRecipient read = Read(item.Get(), i);
      const ReadRecipient& expected = c.expected[i - 1];
      EXPECT_EQ(read.address, expected.address);
      EXPECT_EQ(read.type, expected.type);
      EXPECT_EQ(read.entryType, expected.entryType);
      EXPECT_EQ(read.smtp, expected.smtp);
      EXPECT_EQ(read.smtpFailure, expected.smtpFailure);
    }
  }
  EXPECT_EQ(FailureOf([&] { CallMethod(AsDispatch(GetProperty(item.Get(), L"Recipients")), L"Item", 5L); }),
            DISP_E_BADINDEX);
  // The item still acts as 2002, where COM callers cannot read this address, yet its data keeps
  // it.
  EXPECT_EQ(item->Recipients()[2].smtpAddress, "cy@example.net");
}

TEST_F(MailItemTest, EveryAddressReadIsLoggedAndFaultsNameTheMember) {
  item->AddRecipient({.address = "ann@example.com"});
  item->AddRecipient({.address = "bob@example.org"});
  // The count runs over the recipients together: Read(1) makes the first Address read and Read(2)
  // the second, which fails.
  item->PlanFault({.member = "Recipient.Address", .hr = E_ACCESSDENIED, .call = 2});
  Read(item.Get(), 1);
  EXPECT_EQ(FailureOf([&] { Read(item.Get(), 2); }), E_ACCESSDENIED);
  // The refused read is logged as well and is the last entry, because its exception ends Read
  // before Type is asked for.
  EXPECT_EQ(item->Calls(),
            (std::vector<std::string>{"Recipients", "Recipients.Item(1)", "Recipient(1).Address", "Recipient(1).Type",
                                      "Recipient(1).AddressEntry", "AddressEntry(1).Type",
                                      "Recipient(1).PropertyAccessor", "GetProperty(recipient 1, 0x39FE001E)",
                                      "Recipients", "Recipients.Item(2)", "Recipient(2).Address"}));
}

// The string namespace, a property set's GUID in braces and the property's name. The log shows
// just the last part.
const std::wstring kChoice = L"http://schemas.microsoft.com/mapi/string/{6A0D8C1E-2B4F-4C7A-9E3D-5F1B2A7C8D90}/PravelCompress";

Variant Accessor(MailItem* item) { return GetProperty(item, L"PropertyAccessor"); }
void SetChoice(MailItem* item, bool compress) {
  Variant value;
  // `vt` tells the receiver which union member holds the value, so both have to be set.
  value.Ptr()->vt = VT_BOOL;
  value.Ptr()->boolVal = compress ? VARIANT_TRUE : VARIANT_FALSE;
  CallMethod(AsDispatch(Accessor(item)), L"SetProperty", Variant::FromWide(kChoice), std::move(value));
}
Variant Choice(MailItem* item) {
  return CallMethod(AsDispatch(Accessor(item)), L"GetProperty", Variant::FromWide(kChoice));
}

TEST_F(MailItemTest, ANamedPropertySurvivesASaveAndAReopening) {
  constexpr HRESULT kNotFound = static_cast<HRESULT>(0x8004010F);
  EXPECT_EQ(FailureOf([&] { Choice(item.Get()); }), kNotFound);
  SetChoice(item.Get(), false);
  const Variant read = Choice(item.Get());
  // The type is checked too: a stored false must stay distinct from a property that was never set.
  EXPECT_EQ(read.Get().vt, VT_BOOL);
  EXPECT_EQ(read.Get().boolVal, VARIANT_FALSE);
  EXPECT_EQ(item->SavedProperty(kChoice), nullptr);
  // Unsaved, it is not in the item Outlook opens again.
  EXPECT_EQ(FailureOf([&] { Choice(item->Reopened().Get()); }), kNotFound);

  CallMethod(item.Get(), L"Save");
  EXPECT_EQ(item->Saves(), 1);
  ComPtr<MailItem> reopened = item->Reopened();
  EXPECT_NE(static_cast<IDispatch*>(reopened.Get()), static_cast<IDispatch*>(item.Get()));
  EXPECT_EQ(Choice(reopened.Get()).Get().boolVal, VARIANT_FALSE);

  // A change the user then throws away goes back to what was saved.
  SetChoice(item.Get(), true);
  EXPECT_EQ(item->Property(kChoice)->boolVal, VARIANT_TRUE);
  // Discard returns to the last saved value, false, and does not remove the property.
  item->Discard();
  EXPECT_EQ(item->Property(kChoice)->boolVal, VARIANT_FALSE);
  // Choices read from reopened items are missing here, since each item logs its own calls. Discard
  // and the direct C++ reads leave no entry either.
  EXPECT_EQ(item->Calls(), (std::vector<std::string>{"PropertyAccessor", "GetProperty(item, PravelCompress)",
                                                     "PropertyAccessor", "SetProperty(item, PravelCompress)",
                                                     "PropertyAccessor", "GetProperty(item, PravelCompress)", "Save",
                                                     "PropertyAccessor", "SetProperty(item, PravelCompress)"}));
  // TearDown checks the fixture's item alone, so the reopened one is checked here.
  EXPECT_EQ(reopened->LiveObjects(), 0);
}

TEST_F(MailItemTest, PropertyNamesOutlookCannotParseAreRefused) {
  // In turn: no namespace, no GUID, a GUID one digit short, an empty name, a tag of four hex
  // digits where eight are needed, and a text name where the id form needs a number.
  const wchar_t* refused[] = {
      L"PravelCompress",
      L"http://schemas.microsoft.com/mapi/string/PravelCompress",
      L"http://schemas.microsoft.com/mapi/string/{6A0D8C1E-2B4F-4C7A-9E3D-5F1B2A7C8D9}/PravelCompress",
      L"http://schemas.microsoft.com/mapi/string/{6A0D8C1E-2B4F-4C7A-9E3D-5F1B2A7C8D90}/",
      L"http://schemas.microsoft.com/mapi/proptag/0x39FE",
      L"http://schemas.microsoft.com/mapi/id/{6A0D8C1E-2B4F-4C7A-9E3D-5F1B2A7C8D90}/PravelCompress",
  };
  for (const wchar_t* name : refused) {
    EXPECT_EQ(FailureOf([&] {
                CallMethod(AsDispatch(Accessor(item.Get())), L"SetProperty", Variant::FromWide(name), 1L);
              }),
              E_INVALIDARG)
        << WideToAnsi(name);
  }
  // Letter case in the namespace and the GUID does not matter, and a name may contain a space.
  const wchar_t* taken[] = {
      L"http://schemas.microsoft.com/mapi/proptag/0x8001000B",
      L"http://schemas.microsoft.com/mapi/id/{6A0D8C1E-2B4F-4C7A-9E3D-5F1B2A7C8D90}/0x8001001F",
      L"HTTP://schemas.microsoft.com/MAPI/string/{6a0d8c1e-2b4f-4c7a-9e3d-5f1b2a7c8d90}/Pravel Compress",
  };
  for (const wchar_t* name : taken) {
    EXPECT_EQ(FailureOf([&] {
                CallMethod(AsDispatch(Accessor(item.Get())), L"SetProperty", Variant::FromWide(name), 1L);
              }),
              S_OK)
        << WideToAnsi(name);
  }
  // Before 2007 there is no PropertyAccessor to keep anything in.
  item->ActAs(OutlookVersion::k2002);
  EXPECT_EQ(FailureOf([&] { Accessor(item.Get()); }), DISP_E_UNKNOWNNAME);
}

}  // namespace
}  // namespace pravel::standin
