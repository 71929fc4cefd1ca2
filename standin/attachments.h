#pragma once
// A mail item's attachment collection and its attachments, as Outlook hands
// them out: a new object for every Attachments and Item call, each working on
// the item's shared state.
//   Attachments: Count, Item(index 1..Count), Add(Source, Type, Position, DisplayName)
//   Attachment:  PathName, FileName, DisplayName, Type, SaveAsFile(path),
//                Delete(), PropertyAccessor (Outlook 2007 and later), whose
//                GetProperty reads the content id, the hidden flag and the
//                attachment flags
#include <memory>

#include "shared/win/com_ptr.h"
#include "standin/item_dispatch.h"
#include "standin/item_state.h"

namespace pravel::standin {

class AttachmentsObject final : public ItemDispatch {
 public:
  static ComPtr<AttachmentsObject> Create(std::shared_ptr<ItemState> state);

 private:
  explicit AttachmentsObject(std::shared_ptr<ItemState> state);
  ~AttachmentsObject() override;
  HRESULT Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) override;
  HRESULT Add(const DISPPARAMS& params, VARIANT* result);

  std::shared_ptr<ItemState> state_;
};

class AttachmentObject final : public ItemDispatch {
 public:
  static ComPtr<AttachmentObject> Create(std::shared_ptr<ItemState> state, std::shared_ptr<AttachmentData> data);

 private:
  AttachmentObject(std::shared_ptr<ItemState> state, std::shared_ptr<AttachmentData> data);
  ~AttachmentObject() override;
  HRESULT Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) override;
  bool Offers(DISPID id) const override;

  std::shared_ptr<ItemState> state_;
  std::shared_ptr<AttachmentData> data_;
};

}  // namespace pravel::standin
