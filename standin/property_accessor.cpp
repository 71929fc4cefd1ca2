/*
 * Answers GetProperty and SetProperty, called by name, on behalf of the owner whose PropertyStore
 * it was given. Each call passes the argument checks, the log and the planned faults in that
 * order, and only then reaches the store. The accessor owns its store but shares the item's state,
 * where it counts itself as a live object. Schema names reach the store unchecked; the functions
 * that compare and validate them stand apart.
 */
#include "standin/property_accessor.h"

#include <windows.h>

#include <cwctype>

#include "shared/win/utf8.h"
#include "shared/win/variant.h"

namespace pravel::standin {
namespace {

enum : DISPID { kGetProperty = 1, kSetProperty };

constexpr std::wstring_view kMapiSchema = L"http://schemas.microsoft.com/mapi/";

// The length test comes first: CompareStringW is told to read prefix.size() characters of text,
// and a view has no terminator to stop at.
bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
  return text.size() >= prefix.size() &&
         CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, text.data(), static_cast<int>(prefix.size()),
                        prefix.data(), static_cast<int>(prefix.size())) == CSTR_EQUAL;
}

bool IsHex(std::wstring_view text) {
  if (text.empty()) return false;
  for (wchar_t c : text) {
    if (!std::iswxdigit(c)) return false;
  }
  return true;
}

// "0x" and eight hexadecimal digits.
bool IsTag(std::wstring_view text) { return text.size() == 10 && StartsWith(text, L"0x") && IsHex(text.substr(2)); }

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
bool IsGuid(std::wstring_view text) {
  // 36 characters and two braces make 38; with the brace at 0, groups of 8, 4, 4 and 4 digits put
  // the dashes at 9, 14, 19 and 24.
  if (text.size() != 38 || text.front() != L'{' || text.back() != L'}') return false;
  for (size_t i = 1; i < 37; ++i) {
    const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    if (dash ? text[i] != L'-' : !std::iswxdigit(text[i])) return false;
  }
  return true;
}

}  // namespace

bool SameSchemaName(const std::wstring& name, const wchar_t* other) {
  return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, name.c_str(), -1, other, -1) == CSTR_EQUAL;
}

bool IsSchemaName(const std::wstring& name) {
  std::wstring_view rest(name);
  if (!StartsWith(rest, kMapiSchema)) return false;
  rest.remove_prefix(kMapiSchema.size());
  if (StartsWith(rest, L"proptag/")) return IsTag(rest.substr(8));
  const bool byString = StartsWith(rest, L"string/");
  if (!byString && !StartsWith(rest, L"id/")) return false;
  rest.remove_prefix(byString ? 7 : 3);
  // After "string/" or "id/" come 38 characters of GUID and a slash, so 40 is the shortest rest
  // that leaves one character for the name.
  if (rest.size() < 40 || !IsGuid(rest.substr(0, 38)) || rest[38] != L'/') return false;
  rest.remove_prefix(39);
  return byString ? !rest.empty() : IsTag(rest);
}

ComPtr<PropertyAccessorObject> PropertyAccessorObject::Create(std::shared_ptr<ItemState> state,
                                                             std::unique_ptr<PropertyStore> store) {
  return ComPtr<PropertyAccessorObject>::Adopt(new PropertyAccessorObject(std::move(state), std::move(store)));
}

PropertyAccessorObject::PropertyAccessorObject(std::shared_ptr<ItemState> state, std::unique_ptr<PropertyStore> store)
    : ItemDispatch({{L"GetProperty", kGetProperty}, {L"SetProperty", kSetProperty}}),
      state_(std::move(state)),
      store_(std::move(store)) {
  ++state_->liveObjects;
}

PropertyAccessorObject::~PropertyAccessorObject() { --state_->liveObjects; }

HRESULT PropertyAccessorObject::Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) {
  if (!IsMethodCall(flags)) return DISP_E_MEMBERNOTFOUND;
  const bool get = id == kGetProperty;
  const VARIANT* nameArg = Argument(params, 0);
  const VARIANT* valueArg = Argument(params, 1);
  if (!nameArg || params.cArgs != (get ? 1u : 2u) || (!get && !valueArg)) return DISP_E_BADPARAMCOUNT;
  std::string name;
  if (HRESULT hr = ArgumentAsString(*nameArg, name); FAILED(hr)) return hr;
  const char* member = get ? "GetProperty" : "SetProperty";
  // Only the part after the last slash is logged: "GetProperty(item, 0x3712001F)". Without a
  // slash, rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  state_->calls.push_back(std::string(member) + "(" + store_->Owner() + ", " + name.substr(name.rfind('/') + 1) + ")");
  if (HRESULT hr = state_->faults.Next(member, store_->Owner()); FAILED(hr)) return hr;
  const std::wstring schemaName = Utf8ToWide(name);
  if (!get) return store_->Set(schemaName, *valueArg);
  // A caller that wants no result still reads the property.
  Variant unused;
  return store_->Get(schemaName, result ? *result : *unused.Ptr());
}

}  // namespace pravel::standin
