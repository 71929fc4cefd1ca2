#include "standin/recipients.h"

#include "hostapi/Outlook_TLB.h"
#include "standin/property_accessor.h"

namespace pravel::standin {
namespace {

enum : DISPID { kCount = 1, kItem };
enum : DISPID { kName = 1, kAddress, kType, kAddressEntry, kPropertyAccessor };

// PR_SMTP_ADDRESS in its Unicode tag; kPrSmtpAddress is the ANSI one.
constexpr wchar_t kSmtpAddressUnicodeTag[] = L"http://schemas.microsoft.com/mapi/proptag/0x39FE001F";

class RecipientProperties final : public PropertyStore {
 public:
  RecipientProperties(std::shared_ptr<RecipientData> data, long position)
      : data_(std::move(data)), position_(position) {}
  std::string Owner() const override { return "recipient " + std::to_string(position_); }
  HRESULT Get(const std::wstring& name, VARIANT& value) const override {
    const bool smtp = SameSchemaName(name, kPrSmtpAddress) || SameSchemaName(name, kSmtpAddressUnicodeTag);
    if (!smtp || !data_->smtpAddress) return kPropertyNotFound;
    ReturnString(&value, *data_->smtpAddress);
    return S_OK;
  }

 private:
  std::shared_ptr<RecipientData> data_;
  long position_;
};

// The call's log entry and fault: "Recipient(2).Address" and "Recipient.Address".
HRESULT Enter(ItemState& state, const char* object, long position, const char* member) {
  state.calls.push_back(std::string(object) + "(" + std::to_string(position) + ")." + member);
  return state.faults.Next(std::string(object) + "." + member, {});
}

}  // namespace

ComPtr<RecipientsObject> RecipientsObject::Create(std::shared_ptr<ItemState> state) {
  return ComPtr<RecipientsObject>::Adopt(new RecipientsObject(std::move(state)));
}

RecipientsObject::RecipientsObject(std::shared_ptr<ItemState> state)
    : ItemDispatch({{L"Count", kCount}, {L"Item", kItem}}), state_(std::move(state)) {
  ++state_->liveObjects;
}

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
  const VARIANT* arg = Argument(params, 0);
  long index = 0;
  if (!arg || params.cArgs != 1) return DISP_E_BADPARAMCOUNT;
  if (HRESULT hr = ArgumentAsLong(*arg, index); FAILED(hr)) return hr;
  state_->calls.push_back("Recipients.Item(" + std::to_string(index) + ")");
  if (HRESULT hr = state_->faults.Next("Recipients.Item", {}); FAILED(hr)) return hr;
  if (index < 1 || index > count) return DISP_E_BADINDEX;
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

bool RecipientObject::Offers(DISPID id) const {
  return id != kPropertyAccessor || state_->version == OutlookVersion::k2007;
}

HRESULT RecipientObject::Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) {
  const char* member = id == kName           ? "Name"
                       : id == kAddress      ? "Address"
                       : id == kType         ? "Type"
                       : id == kAddressEntry ? "AddressEntry"
                                             : "PropertyAccessor";
  if (!IsPropertyGet(flags)) return DISP_E_MEMBERNOTFOUND;
  if (params.cArgs != 0) return DISP_E_BADPARAMCOUNT;
  if (HRESULT hr = Enter(*state_, "Recipient", position_, member); FAILED(hr)) return hr;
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
      ReturnObject(result, AddressEntryObject::Create(state_, data_, position_).Detach());
      return S_OK;
    case kPropertyAccessor:
      ReturnObject(result, PropertyAccessorObject::Create(
                               state_, std::make_unique<RecipientProperties>(data_, position_))
                               .Detach());
      return S_OK;
  }
  return DISP_E_MEMBERNOTFOUND;
}

ComPtr<AddressEntryObject> AddressEntryObject::Create(std::shared_ptr<ItemState> state,
                                                      std::shared_ptr<RecipientData> data, long position) {
  return ComPtr<AddressEntryObject>::Adopt(new AddressEntryObject(std::move(state), std::move(data), position));
}

AddressEntryObject::AddressEntryObject(std::shared_ptr<ItemState> state, std::shared_ptr<RecipientData> data,
                                       long position)
    : ItemDispatch({{L"Address", kAddress}, {L"Type", kType}}),
      state_(std::move(state)),
      data_(std::move(data)),
      position_(position) {
  ++state_->liveObjects;
}

AddressEntryObject::~AddressEntryObject() { --state_->liveObjects; }

HRESULT AddressEntryObject::Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) {
  if (!IsPropertyGet(flags)) return DISP_E_MEMBERNOTFOUND;
  if (params.cArgs != 0) return DISP_E_BADPARAMCOUNT;
  if (HRESULT hr = Enter(*state_, "AddressEntry", position_, id == kAddress ? "Address" : "Type"); FAILED(hr))
    return hr;
  ReturnString(result, id == kAddress ? data_->address : data_->addressType);
  return S_OK;
}

}  // namespace pravel::standin
