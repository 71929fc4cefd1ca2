#pragma once
// The stand-in's mail item: the members the add-in reaches, late-bound by
// name (Attachments, BodyFormat, HTMLBody, Class, Sent, Recipients,
// PropertyAccessor, Save), answering as the Outlook it is set to be; and, for
// tests and the demo, building the item, planning failures, reading the log
// of calls and seeing what a recipient receives. Every text, names and paths
// included, is UTF-8.
#include <memory>
#include <string>
#include <vector>

#include "shared/win/com_ptr.h"
#include "standin/item_dispatch.h"
#include "standin/item_state.h"

namespace pravel::standin {

enum class AttachmentKind {
  // As Outlook keeps a file that the user attached: the bytes, no path.
  ContentOnly,
  // Linked to the file on disk: PathName names it.
  FileBacked,
};

class MailItem final : public ItemDispatch {
 public:
  static ComPtr<MailItem> Create();
  // One attachment per file, in order, each under its file name. Throws when
  // a file cannot be read.
  static ComPtr<MailItem> FromFiles(const std::vector<std::string>& paths,
                                    AttachmentKind kind = AttachmentKind::ContentOnly);

  // The content is read now; the file name and display name are the path's
  // file-name part.
  void AddFile(const std::string& path, AttachmentKind kind = AttachmentKind::ContentOnly);
  void AddContent(const std::string& fileName, const std::string& content, const std::string& displayName = {});
  // Exactly as given: any type, properties, names.
  void AddAttachment(AttachmentData data);

  // The body: its format and its HTML text (HTMLBody).
  void SetBody(long format, std::string html) {
    state_->bodyFormat = format;
    state_->htmlBody = std::move(html);
  }
  long BodyFormat() const { return state_->bodyFormat; }
  // The Outlook the item answers as (2007, with every member, unless told).
  void ActAs(OutlookVersion version) { state_->version = version; }
  // Sent: true for a message received (or sent), false for one being written.
  void SetSent(bool sent) { state_->sent = sent; }
  bool Sent() const { return state_->sent; }

  void AddRecipient(RecipientData recipient);
  std::vector<RecipientData> Recipients() const;

  // The MAPI properties set through PropertyAccessor (by schema name as
  // written): as the item holds them now, and as its last Save stored them.
  // Null when not set.
  const VARIANT* Property(const std::wstring& schemaName) const;
  const VARIANT* SavedProperty(const std::wstring& schemaName) const;
  // Save, as the add-in or the user makes it: stores the properties.
  void Save();
  int Saves() const { return state_->saves; }
  // Closing without saving: the properties go back to the last Save.
  void Discard() { state_->properties = CopyOf(state_->savedProperties); }
  // The item as Outlook opens it again from its folder: a new object (of a
  // new COM identity) with what was saved, and the same attachments,
  // recipients, body, Sent and Outlook.
  ComPtr<MailItem> Reopened() const;

  // The attachments as they stand, in order: what a recipient receives.
  std::vector<AttachmentData> Attachments() const;
  // Their display names, in order: what a recipient sees of them.
  std::vector<std::string> DisplayNames() const;
  // Writes what a recipient receives into `folder` (made when missing):
  // "attachments.txt" with one line per attachment, "position<TAB>display
  // name<TAB>file name", and each attachment's content as
  // folder\position\file name.
  void WriteReceived(const std::string& folder) const;

  void PlanFault(Fault fault) { state_->faults.Plan(std::move(fault)); }
  // Runs `hook` at every call of `member` (SaveAsFile or Add) that no fault refuses.
  void OnCall(std::string member, CallHook hook) { state_->hooks.emplace_back(std::move(member), std::move(hook)); }
  const std::vector<std::string>& Calls() const { return state_->calls; }
  void ClearCalls() { state_->calls.clear(); }
  // The names asked of the item by GetIDsOfNames, those it lacks too.
  const std::vector<std::wstring>& NamesAsked() const { return state_->namesAsked; }

  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override;
  // Collection and attachment objects handed out and not yet released.
  int LiveObjects() const { return state_->liveObjects; }

 private:
  MailItem();
  HRESULT Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) override;
  bool Offers(DISPID id) const override;

  std::shared_ptr<ItemState> state_;
};

}  // namespace pravel::standin
