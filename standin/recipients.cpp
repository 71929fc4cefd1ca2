/*
 * Serves a mail item's recipients as a tree of small objects called by name: the collection makes
 * a recipient, which makes its address entry, and a contact group's entry makes a collection of
 * members, whose entries can be groups again. Each object holds the shared item state and a share
 * of the data it reads, so it stays usable after the object it came from is released. A call
 * checks its kind and arguments, is logged, may meet a planned fault, and only then gives an
 * answer. The place text grows on the way down, from "2" to "2.1".
 */
#include "standin/recipients.h"

#include "hostapi/Outlook_TLB.h"
#include "standin/property_accessor.h"

namespace pravel::standin {
namespace {

// These ids have meaning only within one object; the table each constructor hands to ItemDispatch
// ties them to names, so the two lists may reuse numbers.
enum : DISPID { kCount = 1, kItem };
// Used by two objects: a recipient lists no Members, an address entry no Name or AddressEntry.
enum : DISPID { kName = 1, kAddress, kType, kAddressEntry, kPropertyAccessor, kMembers };

constexpr char kContactGroup[] = "MAPIPDL";

// PR_SMTP_ADDRESS in its Unicode tag; kPrSmtpAddress is the ANSI one.
constexpr wchar_t kSmtpAddressUnicodeTag[] = L"http://schemas.microsoft.com/mapi/proptag/0x39FE001F";

// PR_SMTP_ADDRESS of a recipient or an address entry, "recipient 2" or
// "address entry 2.1" in the log.
class RecipientProperties final : public PropertyStore {
 public:
  RecipientProperties(std::shared_ptr<RecipientData> data, std::string owner)
      : data_(std::move(data)), owner_(std::move(owner)) {}
  std::string Owner() const override { return owner_; }
  // Both tags of the address give the same string. Another property, or a recipient whose SMTP
  // address is unset, gives kPropertyNotFound; writes fall to the base class, which refuses them.
  HRESULT Get(const std::wstring& name, VARIANT& value) const override {
    const bool smtp = SameSchemaName(name, kPrSmtpAddress) || SameSchemaName(name, kSmtpAddressUnicodeTag);
    if (!smtp || !data_->smtpAddress) return kPropertyNotFound;
    ReturnString(&value, *data_->smtpAddress);
    return S_OK;
  }

 private:
  std::shared_ptr<RecipientData> data_;
  std::string owner_;
};

// The call's log entry and fault: "Recipient(2).Address" and "Recipient.Address".
HRESULT Enter(ItemState& state, const char* object, const std::string& place, const std::string& member) {
  // Logged before the fault is drawn, so a call that is made to fail still shows.
  state.calls.push_back(std::string(object) + "(" + place + ")." + member);
  // The fault name drops the place and the index: "Item(1)" on "AddressEntries" at "2" is logged
  // as "AddressEntries(2).Item(1)" and looked up as "AddressEntries.Item". A member without a
  // parenthesis is used whole, as find then gives npos.
  return state.faults.Next(std::string(object) + "." + member.substr(0, member.find('(')), {});
}

}  // namespace

ComPtr<RecipientsObject> RecipientsObject::Create(std::shared_ptr<ItemState> state) {
  return ComPtr<RecipientsObject>::Adopt(new RecipientsObject(std::move(state)));
}

RecipientsObject::RecipientsObject(std::shared_ptr<ItemState> state)
    : ItemDispatch({{L"Count", kCount}, {L"Item", kItem}}), state_(std::move(state)) {
  // Paired with the destructor's decrement, as in the other objects here, so liveObjects counts
  // those not yet freed.
  ++state_->liveObjects;
}

// The body runs before state_ lets go, so the shared state is still there to be counted down.
RecipientsObject::~RecipientsObject() { --state_->liveObjects; }

HRESULT RecipientsObject::Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) {
  if (!IsPropertyGet(flags)) return DISP_E_MEMBERNOTFOUND;
  const long count = static_cast<long>(state_->recipients.size());
  if (id == kCount) {
    state_->calls.push_back("Recipients.Count");
    if (HRESULT hr = state_->faults.Next("Recipients.Count", {}); FAILED(hr)) return hr;
    ReturnLong(result, count);
    return S_OK;
  }
  long index = 0;
  // The index is read first because the log entry needs it; an argument that gives none leaves no
  // entry.
  if (HRESULT hr = ItemIndex(params, index); FAILED(hr)) return hr;
  state_->calls.push_back("Recipients.Item(" + std::to_string(index) + ")");
  if (HRESULT hr = state_->faults.Next("Recipients.Item", {}); FAILED(hr)) return hr;
  // Indexes start at 1: with 3 recipients, 3 reads recipients[2], while 0 and 4 are refused. The
  // test follows the log and the fault, so a bad index is logged too.
  if (index < 1 || index > count) return DISP_E_BADINDEX;
  // Each call makes a new object over the same RecipientData; Detach hands its reference on to the
  // result.
  ReturnObject(result, RecipientObject::Create(state_, state_->recipients[index - 1], index).Detach());
  return S_OK;
}

ComPtr<RecipientObject> RecipientObject::Create(std::shared_ptr<ItemState> state, std::shared_ptr<RecipientData> data,
                                                long position) {
  return ComPtr<RecipientObject>::Adopt(new RecipientObject(std::move(state), std::move(data), position));
}

RecipientObject::RecipientObject(std::shared_ptr<ItemState> state, std::shared_ptr<RecipientData> data,
                                 long position)
    : ItemDispatch({{L"Name", kName},
                    {L"Address", kAddress},
                    {L"Type", kType},
                    {L"AddressEntry", kAddressEntry},
                    {L"PropertyAccessor", kPropertyAccessor}}),
      state_(std::move(state)),
      data_(std::move(data)),
      position_(position) {
  ++state_->liveObjects;
}

RecipientObject::~RecipientObject() { --state_->liveObjects; }

// Only PropertyAccessor depends on the version.
bool RecipientObject::Offers(DISPID id) const {
  return id != kPropertyAccessor || state_->version == OutlookVersion::k2007;
}

HRESULT RecipientObject::Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) {
  // The last branch takes every other id, so the name suits only the ids in the constructor's
  // table.
  const char* member = id == kName           ? "Name"
                       : id == kAddress      ? "Address"
                       : id == kType         ? "Type"
                       : id == kAddressEntry ? "AddressEntry"
                                             : "PropertyAccessor";
  if (!IsPropertyGet(flags)) return DISP_E_MEMBERNOTFOUND;
  if (params.cArgs != 0) return DISP_E_BADPARAMCOUNT;
  if (HRESULT hr = Enter(*state_, "Recipient", std::to_string(position_), member); FAILED(hr)) return hr;
  switch (id) {
    case kName:
      ReturnString(result, data_->name);
      return S_OK;
    case kAddress:
      ReturnString(result, data_->address);
      return S_OK;
    case kType:
      ReturnLong(result, data_->type);
      return S_OK;
    case kAddressEntry:
      // The entry reads the same data as the recipient; its place is the position as text, so
      // recipient 2's entry is "2".
      ReturnObject(result, AddressEntryObject::Create(state_, data_, std::to_string(position_)).Detach());
      return S_OK;
    case kPropertyAccessor:
      ReturnObject(result, PropertyAccessorObject::Create(
                               state_, std::make_unique<RecipientProperties>(data_, "recipient " + std::to_string(position_)))
                               .Detach());
      return S_OK;
  }
  return DISP_E_MEMBERNOTFOUND;
}

ComPtr<AddressEntryObject> AddressEntryObject::Create(std::shared_ptr<ItemState> state,
                                                      std::shared_ptr<RecipientData> data, std::string place) {
  return ComPtr<AddressEntryObject>::Adopt(new AddressEntryObject(std::move(state), std::move(data), std::move(place)));
}

AddressEntryObject::AddressEntryObject(std::shared_ptr<ItemState> state, std::shared_ptr<RecipientData> data,
                                       std::string place)
    : ItemDispatch(
          {{L"Address", kAddress}, {L"Type", kType}, {L"Members", kMembers}, {L"PropertyAccessor", kPropertyAccessor}}),
      state_(std::move(state)),
      data_(std::move(data)),
      place_(std::move(place)) {
  ++state_->liveObjects;
}

AddressEntryObject::~AddressEntryObject() { --state_->liveObjects; }

bool AddressEntryObject::Offers(DISPID id) const {
  return id != kPropertyAccessor || state_->version == OutlookVersion::k2007;
}

HRESULT AddressEntryObject::Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) {
  const char* member = id == kAddress ? "Address" : id == kType ? "Type" : id == kMembers ? "Members" : "PropertyAccessor";
  if (!IsPropertyGet(flags)) return DISP_E_MEMBERNOTFOUND;
  if (params.cArgs != 0) return DISP_E_BADPARAMCOUNT;
  if (HRESULT hr = Enter(*state_, "AddressEntry", place_, member); FAILED(hr)) return hr;
  switch (id) {
    case kAddress:
      ReturnString(result, data_->address);
      return S_OK;
    case kType:
      // A string from a field of its own, unlike the recipient's Type, which is a number.
      ReturnString(result, data_->addressType);
      return S_OK;
    case kMembers:
      // Nothing for an entry that is no contact group, as Outlook answers.
      ReturnObject(result, data_->addressType == kContactGroup
                               ? AddressEntriesObject::Create(state_, data_, place_).Detach()
                               : nullptr);
      return S_OK;
    case kPropertyAccessor:
      ReturnObject(result, PropertyAccessorObject::Create(
                               state_, std::make_unique<RecipientProperties>(data_, "address entry " + place_))
                               .Detach());
      return S_OK;
  }
  return DISP_E_MEMBERNOTFOUND;
}

ComPtr<AddressEntriesObject> AddressEntriesObject::Create(std::shared_ptr<ItemState> state,
                                                          std::shared_ptr<RecipientData> group, std::string place) {
  return ComPtr<AddressEntriesObject>::Adopt(
      new AddressEntriesObject(std::move(state), std::move(group), std::move(place)));
}

AddressEntriesObject::AddressEntriesObject(std::shared_ptr<ItemState> state, std::shared_ptr<RecipientData> group,
                                           std::string place)
    : ItemDispatch({{L"Count", kCount}, {L"Item", kItem}}),
      state_(std::move(state)),
      group_(std::move(group)),
      place_(std::move(place)) {
  ++state_->liveObjects;
}

AddressEntriesObject::~AddressEntriesObject() { --state_->liveObjects; }

HRESULT AddressEntriesObject::Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) {
  if (!IsPropertyGet(flags)) return DISP_E_MEMBERNOTFOUND;
  const long count = static_cast<long>(group_->members.size());
  if (id == kCount) {
    if (HRESULT hr = Enter(*state_, "AddressEntries", place_, "Count"); FAILED(hr)) return hr;
    ReturnLong(result, count);
    return S_OK;
  }
  long index = 0;
  if (HRESULT hr = ItemIndex(params, index); FAILED(hr)) return hr;
  if (HRESULT hr = Enter(*state_, "AddressEntries", place_, "Item(" + std::to_string(index) + ")"); FAILED(hr))
    return hr;
  if (index < 1 || index > count) return DISP_E_BADINDEX;
  // The member shares its group's life, as the group shares the item's.
  std::shared_ptr<RecipientData> member(group_, &group_->members[index - 1]);
  // The pointer leads into the group's members, kept alive by the group but not kept in place: the
  // list must not be changed while an entry made from it is in use. Places nest, so member 1 of
  // "2" is "2.1" and member 3 of that is "2.1.3".
  ReturnObject(result,
               AddressEntryObject::Create(state_, std::move(member), place_ + "." + std::to_string(index)).Detach());
  return S_OK;
}

}  // namespace pravel::standin
