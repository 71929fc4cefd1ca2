#pragma once
// Late binding: members of an IDispatch object reached by name, as the add-in
// reaches Outlook's items. Every failing call throws ComError.
#include <oaidl.h>

#include <array>
#include <string>
#include <utility>

#include "shared/win/variant.h"

namespace pravel {

// Invokes the member `name` with the arguments in their natural order (they
// are passed last-first, as IDispatch wants them) and returns its result.
Variant InvokeByName(IDispatch* object, const wchar_t* name, WORD flags, Variant* args, size_t count);

inline Variant GetProperty(IDispatch* object, const wchar_t* name) {
  return InvokeByName(object, name, DISPATCH_PROPERTYGET, nullptr, 0);
}

// Sets the property `name` to `value`.
void PutProperty(IDispatch* object, const wchar_t* name, Variant value);

// A method call, as a script makes it (a member that answers a property get
// with arguments, such as a collection's Item, is called the same way).
template <class... Args>
Variant CallMethod(IDispatch* object, const wchar_t* name, Args&&... args) {
  std::array<Variant, sizeof...(Args)> list{Variant(std::forward<Args>(args))...};
  return InvokeByName(object, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, list.data(), list.size());
}

// The object a result holds; ComError(DISP_E_TYPEMISMATCH) when it holds none.
IDispatch* AsDispatch(const Variant& value);
// A result as an ANSI string (converted as VARIANT coercion does).
std::string AsAnsiString(const Variant& value);
// A result as UTF-16, exactly as the callee gave it.
std::wstring AsWideString(const Variant& value);
// A result as a 32-bit integer.
long AsLong(const Variant& value);
// A result as a boolean.
bool AsBool(const Variant& value);

}  // namespace pravel
