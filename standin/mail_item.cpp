/*
 * Answers late-bound calls on a mail item out of one shared ItemState, which tests fill and
 * inspect directly. Call logs the member, checks the kind of call and its arguments, asks for a
 * planned fault and only then answers. The collection and accessor objects it hands out are given
 * the same shared state. Property writes land in the current set; Save copies that to the saved
 * set, from which Reopened builds a new item.
 */
#include "standin/mail_item.h"

#include <map>
#include <stdexcept>

#include "hostapi/Outlook_TLB.h"
#include "shared/path.h"
#include "standin/attachments.h"
#include "standin/item_files.h"
#include "standin/property_accessor.h"
#include "standin/recipients.h"

namespace pravel::standin {
namespace {

// Ids start at 1, as DISPID 0 is the default member and negative ones are reserved. Each needs an
// entry in the constructor's table and in the map in Call, whose at() throws for an id it lacks.
enum : DISPID {
  kAttachments = 1,
  kBodyFormatMember,
  kHtmlBodyMember,
  kClass,
  kSent,
  kRecipients,
  kPropertyAccessor,
  kSave,
};

// The properties the add-in writes through the item's PropertyAccessor, held
// until Save stores them.
class ItemProperties final : public PropertyStore {
 public:
  explicit ItemProperties(std::shared_ptr<ItemState> state) : state_(std::move(state)) {}
  std::string Owner() const override { return "item"; }
  HRESULT Get(const std::wstring& name, VARIANT& value) const override {
    if (!IsSchemaName(name)) return E_INVALIDARG;
    auto it = state_->properties.find(name);
    if (it == state_->properties.end()) return kPropertyNotFound;
    // VariantCopy clears its destination first, so `value` must come in as an initialised VARIANT.
    return VariantCopy(&value, const_cast<VARIANT*>(&it->second.Get()));
  }
  HRESULT Set(const std::wstring& name, const VARIANT& value) override {
    if (!IsSchemaName(name)) return E_INVALIDARG;
    Variant copy;
    // VariantCopyInd follows a VT_BYREF argument to the value itself, so the stored copy does not
    // hang on the caller's variable. A failed copy leaves the old value in place.
    if (HRESULT hr = VariantCopyInd(copy.Ptr(), const_cast<VARIANT*>(&value)); FAILED(hr)) return hr;
    state_->properties[name] = std::move(copy);
    return S_OK;
  }

 private:
  // Shared ownership keeps the state alive for an accessor that outlives its item.
  std::shared_ptr<ItemState> state_;
};

std::string Read(const std::string& path) {
  std::string content;
  if (FAILED(ReadWholeFile(path, content))) throw std::runtime_error("cannot read " + path);
  return content;
}

void Write(const std::string& path, const std::string& content) {
  if (FAILED(WriteWholeFile(path, content))) throw std::runtime_error("cannot write " + path);
}

void Folder(const std::string& folder) {
  if (FAILED(MakeFolder(folder))) throw std::runtime_error("cannot create " + folder);
}

}  // namespace

MailItem::MailItem()
    : ItemDispatch({{L"Attachments", kAttachments},
                    {L"BodyFormat", kBodyFormatMember},
                    {L"HTMLBody", kHtmlBodyMember},
                    {L"Class", kClass},
                    {L"Sent", kSent},
                    {L"Recipients", kRecipients},
                    {L"PropertyAccessor", kPropertyAccessor},
                    {L"Save", kSave}}),
      state_(std::make_shared<ItemState>()) {}

// The version is read afresh each time, so ActAs also affects an item already in use.
bool MailItem::Offers(DISPID id) const {
  if (id == kBodyFormatMember) return state_->version != OutlookVersion::k2000;
  if (id == kPropertyAccessor) return state_->version == OutlookVersion::k2007;
  return true;
}

ComPtr<MailItem> MailItem::Create() { return ComPtr<MailItem>::Adopt(new MailItem()); }

ComPtr<MailItem> MailItem::FromFiles(const std::vector<std::string>& paths, AttachmentKind kind) {
  ComPtr<MailItem> item = Create();
  for (const std::string& path : paths) item->AddFile(path, kind);
  return item;
}

void MailItem::AddFile(const std::string& path, AttachmentKind kind) {
  const std::string name = ExtractFileName(path);
  // Only a file-backed attachment keeps the path, but the bytes are read either way. Read throws
  // before anything is added, so an unreadable file leaves the list as it was.
  AddAttachment({kind == AttachmentKind::FileBacked ? path : std::string(), name, name, Read(path)});
}

void MailItem::AddContent(const std::string& fileName, const std::string& content, const std::string& displayName) {
  AddAttachment({{}, fileName, displayName.empty() ? fileName : displayName, content});
}

void MailItem::AddAttachment(AttachmentData data) {
  state_->attachments.push_back(std::make_shared<AttachmentData>(std::move(data)));
}

void MailItem::AddRecipient(RecipientData recipient) {
  state_->recipients.push_back(std::make_shared<RecipientData>(std::move(recipient)));
}

std::vector<RecipientData> MailItem::Recipients() const {
  std::vector<RecipientData> list;
  for (const auto& r : state_->recipients) list.push_back(*r);
  return list;
}

// The pointer leads into the map itself, so it must not be kept across a change to that property
// or a Discard, which replaces the whole map.
const VARIANT* MailItem::Property(const std::wstring& schemaName) const {
  auto it = state_->properties.find(schemaName);
  return it == state_->properties.end() ? nullptr : &it->second.Get();
}

const VARIANT* MailItem::SavedProperty(const std::wstring& schemaName) const {
  auto it = state_->savedProperties.find(schemaName);
  return it == state_->savedProperties.end() ? nullptr : &it->second.Get();
}

void MailItem::Save() {
  state_->savedProperties = CopyOf(state_->properties);
  ++state_->saves;
}

// Attachments and recipients are cloned one by one, because copying the shared pointers would let
// the two items change each other's data. Both property sets start from the saved one, which drops
// unsaved changes. Planned faults, hooks, logs and the save count start afresh.
ComPtr<MailItem> MailItem::Reopened() const {
  ComPtr<MailItem> item = Create();
  ItemState& copy = *item->state_;
  for (const auto& a : state_->attachments) copy.attachments.push_back(std::make_shared<AttachmentData>(*a));
  for (const auto& r : state_->recipients) copy.recipients.push_back(std::make_shared<RecipientData>(*r));
  copy.sent = state_->sent;
  copy.properties = CopyOf(state_->savedProperties);
  copy.savedProperties = CopyOf(state_->savedProperties);
  copy.version = state_->version;
  copy.bodyFormat = state_->bodyFormat;
  copy.htmlBody = state_->htmlBody;
  return item;
}

std::vector<AttachmentData> MailItem::Attachments() const {
  std::vector<AttachmentData> list;
  for (const auto& a : state_->attachments) list.push_back(*a);
  return list;
}

std::vector<std::string> MailItem::DisplayNames() const {
  std::vector<std::string> names;
  for (const auto& a : state_->attachments) names.push_back(a->displayName);
  return names;
}

void MailItem::WriteReceived(const std::string& folder) const {
  const std::string dir = AppendBackslash(folder);
  Folder(dir);
  std::string manifest;
  int position = 0;
  for (const auto& a : state_->attachments) {
    const std::string number = std::to_string(++position);
    manifest += number + "\t" + a->displayName + "\t" + a->fileName + "\n";
    // A numbered folder for each attachment keeps equal file names apart: two called a.txt become
    // 1\a.txt and 2\a.txt. One without a file name still gets its manifest line and folder, but no
    // file.
    Folder(dir + number);
    if (!a->fileName.empty()) Write(dir + number + "\\" + a->fileName, a->content);
  }
  Write(dir + "attachments.txt", manifest);
}

HRESULT MailItem::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) {
  // Null entries are skipped, since a wstring cannot be built from a null pointer.
  for (UINT i = 0; names && i < count; ++i)
    if (names[i]) state_->namesAsked.emplace_back(names[i]);
  return ItemDispatch::GetIDsOfNames(iid, names, count, locale, ids);
}

HRESULT MailItem::Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) {
  static const std::map<DISPID, const char*> names = {
      {kAttachments, "Attachments"}, {kBodyFormatMember, "BodyFormat"}, {kHtmlBodyMember, "HTMLBody"},
      {kClass, "Class"},             {kSent, "Sent"},                   {kRecipients, "Recipients"},
      {kPropertyAccessor, "PropertyAccessor"}, {kSave, "Save"}};
  const char* member = names.at(id);
  // Logged ahead of the checks, so a call that is then refused appears in the log too.
  state_->calls.push_back(member);
  if (id == kSave ? !IsMethodCall(flags) : !IsPropertyGet(flags)) return DISP_E_MEMBERNOTFOUND;
  if (params.cArgs != 0) return DISP_E_BADPARAMCOUNT;
  // Asked after the flags and arguments have passed, so a malformed call does not use up a planned
  // fault. The empty file name means that a fault tied to a file name cannot match here.
  if (HRESULT hr = state_->faults.Next(member, {}); FAILED(hr)) return hr;
  switch (id) {
    case kAttachments:
      // Detach passes the new object's reference on instead of releasing it at the end of the
      // statement.
      ReturnObject(result, AttachmentsObject::Create(state_).Detach());
      return S_OK;
    case kBodyFormatMember:
      ReturnLong(result, state_->bodyFormat);
      return S_OK;
    case kHtmlBodyMember:
      ReturnString(result, state_->htmlBody);
      return S_OK;
    case kClass:
      ReturnLong(result, olMail);
      return S_OK;
    case kSent:
      ReturnBool(result, state_->sent);
      return S_OK;
    case kRecipients:
      ReturnObject(result, RecipientsObject::Create(state_).Detach());
      return S_OK;
    case kPropertyAccessor:
      ReturnObject(result, PropertyAccessorObject::Create(state_, std::make_unique<ItemProperties>(state_)).Detach());
      return S_OK;
    case kSave:
      Save();
      return S_OK;
  }
  return DISP_E_MEMBERNOTFOUND;
}

}  // namespace pravel::standin
