#pragma once
// What a stand-in mail item holds, shared by the item and the collection,
// attachment, recipient and property objects it hands out: the attachments
// and recipients in order, the properties set and saved, the planned
// failures, the log of calls and the count of objects still alive.
#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "shared/win/variant.h"

namespace pravel::standin {

// Attachment.Type as Outlook answers it.
enum AttachmentType : long {
  kByValue = 1,
  kByReference = 4,
  // An Outlook item attached to the message; SaveAsFile writes a .msg file.
  kEmbeddedItem = 5,
  // An OLE object in an RTF body; SaveAsFile fails, as in Outlook.
  kOleObject = 6,
};

// Every text is UTF-8 (BSTR towards the caller).
struct AttachmentData {
  // The file the attachment is linked to; empty for a content-only attachment.
  std::string pathName;
  std::string fileName;
  // The name the recipient sees.
  std::string displayName;
  std::string content;
  long type = kByValue;
  // MAPI properties that PropertyAccessor.GetProperty reads; one not set is
  // one the attachment lacks, and GetProperty fails for it, as in Outlook.
  std::optional<std::string> contentId{};    // PR_ATTACH_CONTENT_ID
  std::optional<bool> hidden{};              // PR_ATTACHMENT_HIDDEN
  std::optional<long> attachFlags{};         // PR_ATTACH_FLAGS
};

// Recipient.Type of a mail item's recipient.
enum RecipientType : long { kTo = 1, kCc = 2, kBcc = 3 };

// Every text is UTF-8.
struct RecipientData {
  std::string name{};
  // Recipient.Address: an SMTP address, or an Exchange recipient's X.500
  // one ("/o=Org/ou=Site/cn=Recipients/cn=ann").
  std::string address{};
  long type = kTo;
  // AddressEntry.Type: "SMTP", "EX", or "MAPIPDL" for a contact group (a
  // personal distribution list) whose address is empty.
  std::string addressType = "SMTP";
  // PR_SMTP_ADDRESS through the recipient's PropertyAccessor; one not set is
  // one the recipient lacks, and GetProperty fails for it.
  std::optional<std::string> smtpAddress{};
  // A contact group's members, AddressEntry.Members: address entries, each
  // with its address, type, PR_SMTP_ADDRESS and members as above (a
  // member's name and recipient type are not used).
  std::vector<RecipientData> members{};
};

// MAPI properties set through an item's PropertyAccessor, by schema name as written.
using PropertyValues = std::map<std::wstring, Variant>;
PropertyValues CopyOf(const PropertyValues& values);

// Which Outlook the item answers as: Outlook 2000 has no BodyFormat, and
// only 2007 and later have PropertyAccessor.
enum class OutlookVersion { k2000, k2002, k2007 };

// MailItem.BodyFormat.
enum BodyFormat : long { kPlainBody = 1, kHtmlBody = 2, kRichTextBody = 3 };

// A planned failure: calls of `member`, counted from 1, starting with call
// `call`, return `hr` without doing anything, `times` calls in a row (0: every
// call from there on). With `fileName`, only calls on the attachment of that
// file name count (for Add: the file-name part of its Source).
struct Fault {
  std::string member{};
  HRESULT hr = E_FAIL;
  int call = 1;
  int times = 1;
  std::string fileName{};
};

class ItemFaults {
 public:
  void Plan(Fault fault) { faults_.push_back({std::move(fault), 0}); }
  // S_OK, or the failure planned for this call.
  HRESULT Next(const std::string& member, const std::string& fileName);

 private:
  struct Planned {
    Fault fault;
    int seen;
  };
  std::vector<Planned> faults_;
};

// Something that happens outside the item while a call is on its way, such as
// a virus scanner seizing a fresh file: run with the call's argument (the
// path for SaveAsFile, the source for Add) before the call does its work.
using CallHook = std::function<void(const std::string& argument)>;

struct ItemState {
  std::vector<std::shared_ptr<AttachmentData>> attachments;
  std::vector<std::shared_ptr<RecipientData>> recipients;
  // MailItem.Sent: a message received, or sent, not one being written.
  bool sent = false;
  // The properties as the item holds them now, and as its last Save stored them.
  PropertyValues properties;
  PropertyValues savedProperties;
  int saves = 0;
  OutlookVersion version = OutlookVersion::k2007;
  long bodyFormat = kPlainBody;
  std::string htmlBody;
  ItemFaults faults;
  // One entry per call that reached the item's objects, such as "Count",
  // "Item(2)", "PathName(b.txt)", "Add(attachment.ZIP)".
  std::vector<std::string> calls;
  // Every member name the item itself was asked for, known or not.
  std::vector<std::wstring> namesAsked;
  std::vector<std::pair<std::string, CallHook>> hooks;
  // Collection and attachment objects handed out and not yet released.
  int liveObjects = 0;

  void RunHooks(const std::string& member, const std::string& argument) const {
    for (const auto& [name, hook] : hooks) {
      if (name == member) hook(argument);
    }
  }
};

}  // namespace pravel::standin
