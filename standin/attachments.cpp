/*
 * Answers name-based calls on a mail item's attachment collection and on its single attachments.
 * Both kinds of object are thin: the list, the call log, the injected faults, the hooks and the
 * count of live objects sit in one shared ItemState. A call usually runs in a fixed order: it is
 * logged, a planned fault may fail it, and then the list or a file is touched. An attachment
 * object finds itself in the list by its AttachmentData pointer, so deleting the entry cuts off
 * each object that still refers to it.
 */
#include "standin/attachments.h"

#include <algorithm>

#include "shared/path.h"
#include "standin/item_files.h"
#include "standin/property_accessor.h"

namespace pravel::standin {
namespace {

enum : DISPID { kCount = 1, kItem, kAdd };
// These ids start at 1 again and so overlap those above (kPathName equals kCount). That works
// because each class passes its own name table to ItemDispatch and compares ids with its own set
// only.
enum : DISPID { kPathName = 1, kFileName, kSaveAsFile, kDelete, kDisplayName, kType, kPropertyAccessor };
// The schema names of the MAPI properties an attachment may carry.
constexpr wchar_t kContentIdTag[] = L"http://schemas.microsoft.com/mapi/proptag/0x3712001F";
constexpr wchar_t kHiddenTag[] = L"http://schemas.microsoft.com/mapi/proptag/0x7FFE000B";
constexpr wchar_t kAttachFlagsTag[] = L"http://schemas.microsoft.com/mapi/proptag/0x37140003";

// What Outlook answers for SaveAsFile of an OLE object: "Outlook cannot do
// this action on this type of attachment".
constexpr HRESULT kCannotSaveThisType = E_FAIL;

// Outlook's answer for a member of an attachment that was deleted.
constexpr HRESULT kObjectDeleted = E_FAIL;

// The MAPI properties an attachment may carry; one not set is one it lacks.
class AttachmentProperties final : public PropertyStore {
 public:
  explicit AttachmentProperties(std::shared_ptr<AttachmentData> data) : data_(std::move(data)) {}
  std::string Owner() const override { return data_->fileName; }
  // A name counts only if its value is present too, so a known property without a value falls
  // through to kPropertyNotFound just like an unknown name. The tests ask for presence, not truth:
  // a hidden flag set to false still answers S_OK with false.
  HRESULT Get(const std::wstring& name, VARIANT& value) const override {
    if (SameSchemaName(name, kContentIdTag) && data_->contentId) {
      ReturnString(&value, *data_->contentId);
    } else if (SameSchemaName(name, kHiddenTag) && data_->hidden) {
      ReturnBool(&value, *data_->hidden);
    } else if (SameSchemaName(name, kAttachFlagsTag) && data_->attachFlags) {
      ReturnLong(&value, *data_->attachFlags);
    } else {
      return kPropertyNotFound;
    }
    return S_OK;
  }

 private:
  // Shared with the attachment, so the values stay readable for as long as an accessor is held,
  // even after the attachment object is released.
  std::shared_ptr<AttachmentData> data_;
};

}  // namespace

// The constructor and destructor are private, so callers can get a collection object only here, on
// the heap and already held by a ComPtr.
ComPtr<AttachmentsObject> AttachmentsObject::Create(std::shared_ptr<ItemState> state) {
  return ComPtr<AttachmentsObject>::Adopt(new AttachmentsObject(std::move(state)));
}

AttachmentsObject::AttachmentsObject(std::shared_ptr<ItemState> state)
    : ItemDispatch({{L"Count", kCount}, {L"Item", kItem}, {L"Add", kAdd}}), state_(std::move(state)) {
  // Goes through the member, as the parameter has been moved from by now. The destructor takes the
  // count back before state_ itself is released.
  ++state_->liveObjects;
}

AttachmentsObject::~AttachmentsObject() { --state_->liveObjects; }

// Count is logged before its flags are checked, Item only once its index could be read, and Add
// only once its source could be. An injected fault wins over a bad index, because the range is
// checked last.
HRESULT AttachmentsObject::Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) {
  switch (id) {
    case kCount: {
      state_->calls.push_back("Count");
      if (!IsPropertyGet(flags)) return DISP_E_MEMBERNOTFOUND;
      if (HRESULT hr = state_->faults.Next("Count", {}); FAILED(hr)) return hr;
      ReturnLong(result, static_cast<long>(state_->attachments.size()));
      return S_OK;
    }
    case kItem: {
      long index = 0;
      if (HRESULT hr = ItemIndex(params, index); FAILED(hr)) return hr;
      state_->calls.push_back("Item(" + std::to_string(index) + ")");
      if (!IsPropertyGet(flags)) return DISP_E_MEMBERNOTFOUND;
      if (HRESULT hr = state_->faults.Next("Item", {}); FAILED(hr)) return hr;
      // Positions start at 1: with two attachments 1 and 2 are valid, while 0 and 3 give
      // DISP_E_BADINDEX. The check also keeps the index - 1 below inside the vector.
      if (index < 1 || index > static_cast<long>(state_->attachments.size())) return DISP_E_BADINDEX;
      // Detach gives up the ComPtr's reference without releasing it, so the reference goes to the
      // caller with the result.
      ReturnObject(result, AttachmentObject::Create(state_, state_->attachments[index - 1]).Detach());
      return S_OK;
    }
    case kAdd:
      if (!IsMethodCall(flags)) return DISP_E_MEMBERNOTFOUND;
      return Add(params, result);
  }
  return DISP_E_MEMBERNOTFOUND;
}

// Only Source is required; Type, Position and DisplayName have defaults. Every check and the
// reading of the file come before the insert, so a call that fails here adds nothing to the list.
HRESULT AttachmentsObject::Add(const DISPPARAMS& params, VARIANT* result) {
  if (params.cArgs < 1 || params.cArgs > 4) return DISP_E_BADPARAMCOUNT;
  const VARIANT* sourceArg = Argument(params, 0);
  if (!sourceArg) return DISP_E_PARAMNOTFOUND;
  std::string source;
  if (HRESULT hr = ArgumentAsString(*sourceArg, source); FAILED(hr)) return hr;
  const std::string fileName = ExtractFileName(source);
  // The log and the faults see the bare file name, while the hooks and the file reading get the
  // source as it was passed.
  state_->calls.push_back("Add(" + fileName + ")");
  if (HRESULT hr = state_->faults.Next("Add", fileName); FAILED(hr)) return hr;
  // Runs before the attachments are counted and the file is read, so whatever a hook changes in
  // either is what the rest of the call works with.
  state_->RunHooks("Add", source);

  long type = kByValue;
  if (const VARIANT* a = Argument(params, 1)) {
    if (HRESULT hr = ArgumentAsLong(*a, type); FAILED(hr)) return hr;
  }
  if (type != kByValue) return E_INVALIDARG;
  const long count = static_cast<long>(state_->attachments.size());
  // One past the last entry, which means append. With two attachments the default is 3, an insert
  // at offset 2, the end; a Position of 1 inserts at the front, 9 is cut to 3, and 0 is refused.
  long position = count + 1;
  if (const VARIANT* a = Argument(params, 2)) {
    if (HRESULT hr = ArgumentAsLong(*a, position); FAILED(hr)) return hr;
    if (position < 1) return E_INVALIDARG;
    // Past the end means at the end.
    position = std::min(position, count + 1);
  }
  auto data = std::make_shared<AttachmentData>();
  data->fileName = fileName;
  // The display name is the file name unless the fourth argument replaces it.
  data->displayName = fileName;
  if (const VARIANT* a = Argument(params, 3)) {
    if (HRESULT hr = ArgumentAsString(*a, data->displayName); FAILED(hr)) return hr;
  }
  // By value: the bytes are taken now, so the file may go right after.
  if (HRESULT hr = ReadWholeFile(source, data->content); FAILED(hr)) return hr;

  // The list and the returned object share this one AttachmentData; that shared pointer is what
  // AttachmentObject::Call later searches for.
  state_->attachments.insert(state_->attachments.begin() + (position - 1), data);
  ReturnObject(result, AttachmentObject::Create(state_, data).Detach());
  return S_OK;
}

ComPtr<AttachmentObject> AttachmentObject::Create(std::shared_ptr<ItemState> state,
                                                  std::shared_ptr<AttachmentData> data) {
  return ComPtr<AttachmentObject>::Adopt(new AttachmentObject(std::move(state), std::move(data)));
}

AttachmentObject::AttachmentObject(std::shared_ptr<ItemState> state, std::shared_ptr<AttachmentData> data)
    : ItemDispatch({{L"PathName", kPathName}, {L"FileName", kFileName}, {L"SaveAsFile", kSaveAsFile},
                    {L"Delete", kDelete}, {L"DisplayName", kDisplayName}, {L"Type", kType},
                    {L"PropertyAccessor", kPropertyAccessor}}),
      state_(std::move(state)),
      data_(std::move(data)) {
  ++state_->liveObjects;
}

AttachmentObject::~AttachmentObject() { --state_->liveObjects; }

// PropertyAccessor is offered only when the item's version is k2007; the other members are offered
// whatever the version.
bool AttachmentObject::Offers(DISPID id) const {
  return id != kPropertyAccessor || state_->version == OutlookVersion::k2007;
}

// The checks shared by all members come first, and their order decides the answer: the wrong kind
// of call, then the argument count, then an injected fault, and only then a deleted attachment. So
// a planned fault still shows on an attachment that is already gone.
HRESULT AttachmentObject::Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) {
  auto& list = state_->attachments;
  // Compares pointers, not names, so two attachments with the same file name stay apart. Delete
  // uses this iterator further down, so the list must not change between here and there.
  auto at = std::find(list.begin(), list.end(), data_);
  const char* member = id == kPathName           ? "PathName"
                       : id == kFileName         ? "FileName"
                       : id == kSaveAsFile       ? "SaveAsFile"
                       : id == kDisplayName      ? "DisplayName"
                       : id == kType             ? "Type"
                       : id == kPropertyAccessor ? "PropertyAccessor"
                                                 : "Delete";
  state_->calls.push_back(std::string(member) + "(" + data_->fileName + ")");
  const bool property =
      id == kPathName || id == kFileName || id == kDisplayName || id == kType || id == kPropertyAccessor;
  if (property ? !IsPropertyGet(flags) : !IsMethodCall(flags)) return DISP_E_MEMBERNOTFOUND;
  // SaveAsFile takes exactly its path; every other member takes no arguments.
  if (params.cArgs != (id == kSaveAsFile ? 1u : 0u)) return DISP_E_BADPARAMCOUNT;
  if (HRESULT hr = state_->faults.Next(member, data_->fileName); FAILED(hr)) return hr;
  if (at == list.end()) return kObjectDeleted;

  switch (id) {
    case kPathName:
      ReturnString(result, data_->pathName);
      return S_OK;
    case kFileName:
      ReturnString(result, data_->fileName);
      return S_OK;
    case kDisplayName:
      ReturnString(result, data_->displayName);
      return S_OK;
    case kType:
      ReturnLong(result, data_->type);
      return S_OK;
    case kPropertyAccessor:
      ReturnObject(result,
                   PropertyAccessorObject::Create(state_, std::make_unique<AttachmentProperties>(data_)).Detach());
      return S_OK;
    case kSaveAsFile: {
      const VARIANT* arg = Argument(params, 0);
      std::string path;
      if (!arg) return DISP_E_PARAMNOTFOUND;
      if (HRESULT hr = ArgumentAsString(*arg, path); FAILED(hr)) return hr;
      // Runs before the type check and the write, so hooks see the path even when an OLE object is
      // then refused.
      state_->RunHooks("SaveAsFile", path);
      if (data_->type == kOleObject) return kCannotSaveThisType;
      return WriteWholeFile(path, data_->content);
    }
    case kDelete:
      // Drops only the list's share. data_ still holds the attachment, so later calls on this
      // object can log its file name before they answer kObjectDeleted.
      list.erase(at);
      return S_OK;
  }
  return DISP_E_MEMBERNOTFOUND;
}

}  // namespace pravel::standin
