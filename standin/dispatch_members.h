#pragma once
// What the stand-in's late-bound objects share: members found by name
// (letter case ignored, as Outlook does) and run by their DISPID, the
// arguments as IDispatch passes them, and the results handed back.
#include <oaidl.h>

#include <functional>
#include <string>
#include <vector>

namespace pravel::standin {

struct Member {
  const wchar_t* name;
  DISPID id;
};

// Which members an object has at all: an older Outlook lacks some, and
// neither finds nor runs them.
using Offered = std::function<bool(DISPID)>;

// GetIDsOfNames over `members`. Members have no named arguments: only the
// first name can be known.
HRESULT FindMember(const std::vector<Member>& members, const Offered& offered, LPOLESTR* names, UINT count,
                   DISPID* ids);
bool HasMember(const std::vector<Member>& members, const Offered& offered, DISPID id);

// Whether `flags` asks for a property get (a method call on a property is
// taken as one, as scripting clients make it).
inline bool IsPropertyGet(WORD flags) { return flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD); }
inline bool IsMethodCall(WORD flags) { return flags & DISPATCH_METHOD; }
inline bool IsPropertyPut(WORD flags) { return flags & DISPATCH_PROPERTYPUT; }

// Argument i in natural order (0 is the first), or null when the caller left
// it out (missing, or the "parameter not found" error value). A property
// put's value is argument 0.
const VARIANT* Argument(const DISPPARAMS& params, UINT i);
HRESULT ArgumentAsLong(const VARIANT& argument, long& value);
// The one argument of a collection's Item call, as a number (1 to Count).
HRESULT ItemIndex(const DISPPARAMS& params, long& index);
HRESULT ArgumentAsBool(const VARIANT& argument, bool& value);
// Strings in UTF-8 on the stand-in's side, as BSTR on the caller's.
HRESULT ArgumentAsString(const VARIANT& argument, std::string& value);

// Results handed to the caller; `result` may be null.
void ReturnLong(VARIANT* result, long value);
void ReturnBool(VARIANT* result, bool value);
void ReturnString(VARIANT* result, const std::string& value);
// Hands over the reference the caller of this function owns.
void ReturnObject(VARIANT* result, IDispatch* object);

}  // namespace pravel::standin
