#include "mail_item.h"

#include <stdexcept>

#include "attachments.h"
#include "item_files.h"
#include "path.h"

namespace pravel::standin {
namespace {

enum : DISPID { kAttachments = 1, kBodyFormatMember, kHtmlBodyMember };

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
    : ItemDispatch({{L"Attachments", kAttachments}, {L"BodyFormat", kBodyFormatMember}, {L"HTMLBody", kHtmlBodyMember}}),
      state_(std::make_shared<ItemState>()) {}

bool MailItem::Offers(DISPID id) const { return id != kBodyFormatMember || state_->version != OutlookVersion::k2000; }

ComPtr<MailItem> MailItem::Create() { return ComPtr<MailItem>::Adopt(new MailItem()); }

ComPtr<MailItem> MailItem::FromFiles(const std::vector<std::string>& paths, AttachmentKind kind) {
  ComPtr<MailItem> item = Create();
  for (const std::string& path : paths) item->AddFile(path, kind);
  return item;
}

void MailItem::AddFile(const std::string& path, AttachmentKind kind) {
  const std::string name = ExtractFileName(path);
  AddAttachment({kind == AttachmentKind::FileBacked ? path : std::string(), name, name, Read(path)});
}

void MailItem::AddContent(const std::string& fileName, const std::string& content, const std::string& displayName) {
  AddAttachment({{}, fileName, displayName.empty() ? fileName : displayName, content});
}

void MailItem::AddAttachment(AttachmentData data) {
  state_->attachments.push_back(std::make_shared<AttachmentData>(std::move(data)));
}

std::vector<AttachmentData> MailItem::Attachments() const {
  std::vector<AttachmentData> list;
  for (const auto& a : state_->attachments) list.push_back(*a);
  return list;
}

void MailItem::WriteReceived(const std::string& folder) const {
  const std::string dir = AppendBackslash(folder);
  Folder(dir);
  std::string manifest;
  int position = 0;
  for (const auto& a : state_->attachments) {
    const std::string number = std::to_string(++position);
    manifest += number + "\t" + a->displayName + "\t" + a->fileName + "\n";
    Folder(dir + number);
    if (!a->fileName.empty()) Write(dir + number + "\\" + a->fileName, a->content);
  }
  Write(dir + "attachments.txt", manifest);
}

HRESULT MailItem::Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) {
  if (id == kBodyFormatMember || id == kHtmlBodyMember) {
    const char* member = id == kBodyFormatMember ? "BodyFormat" : "HTMLBody";
    state_->calls.push_back(member);
    if (!IsPropertyGet(flags)) return DISP_E_MEMBERNOTFOUND;
    if (HRESULT hr = state_->faults.Next(member, {}); FAILED(hr)) return hr;
    if (id == kBodyFormatMember) {
      ReturnLong(result, state_->bodyFormat);
    } else {
      ReturnString(result, state_->htmlBody);
    }
    return S_OK;
  }
  if (id != kAttachments) return DISP_E_MEMBERNOTFOUND;
  state_->calls.push_back("Attachments");
  if (!IsPropertyGet(flags)) return DISP_E_MEMBERNOTFOUND;
  if (params.cArgs != 0) return DISP_E_BADPARAMCOUNT;
  if (HRESULT hr = state_->faults.Next("Attachments", {}); FAILED(hr)) return hr;
  ReturnObject(result, AttachmentsObject::Create(state_).Detach());
  return S_OK;
}

}  // namespace pravel::standin
