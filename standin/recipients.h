#pragma once
// A mail item's recipients, as Outlook hands them out: a new object for
// every Recipients and Item call, each working on the item's shared state.
//   Recipients:   Count, Item(index 1..Count)
//   Recipient:    Name, Address, Type (1 To, 2 Cc, 3 Bcc), AddressEntry,
//                 PropertyAccessor (Outlook 2007 and later), whose
//                 GetProperty reads PR_SMTP_ADDRESS
//   AddressEntry: Address, Type ("SMTP", "EX", "MAPIPDL"), Members (a
//                 contact group's AddressEntries, Nothing for any other
//                 entry), PropertyAccessor (Outlook 2007 and later)
//   AddressEntries: Count, Item(index 1..Count)
// Reading an address is what Outlook's object-model guard watches, so every
// call is logged: "Recipients.Count", "Recipient(2).Address",
// "AddressEntry(2).Type", "GetProperty(recipient 2, 0x39FE001E)", where 2 is
// the recipient's position; the members of recipient 2's contact group are
// "AddressEntries(2).Item(1)", "AddressEntry(2.1).Address", and so on down.
// Faults name the members so too, without the position: "Recipient.Address".
#include <memory>
#include <string>

#include "shared/win/com_ptr.h"
#include "standin/item_dispatch.h"
#include "standin/item_state.h"

namespace pravel::standin {

class RecipientsObject final : public ItemDispatch {
 public:
  static ComPtr<RecipientsObject> Create(std::shared_ptr<ItemState> state);

 private:
  explicit RecipientsObject(std::shared_ptr<ItemState> state);
  ~RecipientsObject() override;
  HRESULT Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) override;

  std::shared_ptr<ItemState> state_;
};

class RecipientObject final : public ItemDispatch {
 public:
  static ComPtr<RecipientObject> Create(std::shared_ptr<ItemState> state, std::shared_ptr<RecipientData> data,
                                        long position);

 private:
  RecipientObject(std::shared_ptr<ItemState> state, std::shared_ptr<RecipientData> data, long position);
  ~RecipientObject() override;
  HRESULT Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) override;
  bool Offers(DISPID id) const override;

  std::shared_ptr<ItemState> state_;
  std::shared_ptr<RecipientData> data_;
  long position_;
};

// An address entry and a contact group's members are named by their place:
// "2" for recipient 2's entry, "2.1" for the first member of its group.
class AddressEntryObject final : public ItemDispatch {
 public:
  static ComPtr<AddressEntryObject> Create(std::shared_ptr<ItemState> state, std::shared_ptr<RecipientData> data,
                                           std::string place);

 private:
  AddressEntryObject(std::shared_ptr<ItemState> state, std::shared_ptr<RecipientData> data, std::string place);
  ~AddressEntryObject() override;
  HRESULT Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) override;
  bool Offers(DISPID id) const override;

  std::shared_ptr<ItemState> state_;
  std::shared_ptr<RecipientData> data_;
  std::string place_;
};

class AddressEntriesObject final : public ItemDispatch {
 public:
  static ComPtr<AddressEntriesObject> Create(std::shared_ptr<ItemState> state, std::shared_ptr<RecipientData> group,
                                             std::string place);

 private:
  AddressEntriesObject(std::shared_ptr<ItemState> state, std::shared_ptr<RecipientData> group, std::string place);
  ~AddressEntriesObject() override;
  HRESULT Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) override;

  std::shared_ptr<ItemState> state_;
  std::shared_ptr<RecipientData> group_;
  std::string place_;
};

}  // namespace pravel::standin
