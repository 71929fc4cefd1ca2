/*
 * Unpacks the arguments of Automation events: finds them by position, follows references and
 * yields interface pointers or a boolean. The object readers share Dereferenced. Cancel has its
 * own pair, in which ReadCancel checks the form and WriteCancel relies on that check, so
 * ReadCancel must have succeeded on the same argument first.
 */
#include "addin/event_arguments.h"

#include "shared/win/com_error.h"
#include "shared/win/variant.h"

namespace pravel {
namespace {

[[noreturn]] void Mismatch() { throw ComError(DISP_E_TYPEMISMATCH); }

// The value behind a VARIANT passed by reference to a VARIANT.
const VARIANT& Dereferenced(const VARIANT& argument) {
  if (argument.vt != (VT_VARIANT | VT_BYREF)) return argument;
  if (!argument.pvarVal) Mismatch();
  // A reference may lead to another reference, so this goes on until a plain value is found.
  return Dereferenced(*argument.pvarVal);
}

}  // namespace

VARIANT* EventArgument(const DISPPARAMS& params, unsigned i) {
  if (!params.rgvarg || i >= params.cArgs) return nullptr;
  // With three arguments, i = 0 reads rgvarg[2] and i = 2 reads rgvarg[0].
  return &params.rgvarg[params.cArgs - 1 - i];
}

ComPtr<IUnknown> ToInterface(const VARIANT& argument) {
  const VARIANT& v = Dereferenced(argument);
  switch (v.vt) {
    // Only VT_EMPTY stands for "no object"; VT_NULL falls through to the mismatch.
    case VT_EMPTY:
      return nullptr;
    case VT_DISPATCH:
    case VT_UNKNOWN:
      // IDispatch derives from IUnknown, so a VT_DISPATCH pointer can be read through punkVal too.
      return ComPtr<IUnknown>::Borrow(v.punkVal);
    case VT_DISPATCH | VT_BYREF:
    case VT_UNKNOWN | VT_BYREF:
      if (!v.ppunkVal) Mismatch();
      return ComPtr<IUnknown>::Borrow(*v.ppunkVal);
    default:
      Mismatch();
  }
}

ComPtr<IDispatch> ToDispatch(const VARIANT& argument) {
  const VARIANT& v = Dereferenced(argument);
  if (v.vt == VT_DISPATCH) return ComPtr<IDispatch>::Borrow(v.pdispVal);
  if (v.vt == (VT_DISPATCH | VT_BYREF)) {
    if (!v.ppdispVal) Mismatch();
    return ComPtr<IDispatch>::Borrow(*v.ppdispVal);
  }
  // Any other object must answer IDispatch.
  ComPtr<IUnknown> object = ToInterface(v);
  // An absent object is a valid null, while one that lacks IDispatch is a mismatch.
  if (!object) return nullptr;
  auto dispatch = ComPtr<IDispatch>::Query(object.Get());
  if (!dispatch) Mismatch();
  return dispatch;
}

bool ReadCancel(const VARIANT& argument) {
  if (argument.vt == (VT_BOOL | VT_BYREF)) {
    if (!argument.pboolVal) Mismatch();
    return *argument.pboolVal != VARIANT_FALSE;
  }
  // Anything else must come by reference, or the result could not go back.
  if (argument.vt != (VT_VARIANT | VT_BYREF) || !argument.pvarVal) Mismatch();
  Variant value;
  // Converts into a separate variant, so the caller's Cancel stays as it was until WriteCancel.
  if (FAILED(VariantChangeType(value.Put(), argument.pvarVal, 0, VT_BOOL))) Mismatch();
  return value.Get().boolVal != VARIANT_FALSE;
}

void WriteCancel(const VARIANT& argument, bool cancel) {
  const VARIANT_BOOL value = cancel ? VARIANT_TRUE : VARIANT_FALSE;
  if (argument.vt == (VT_BOOL | VT_BYREF)) {
    *argument.pboolVal = value;
    return;
  }
  VARIANT& target = *argument.pvarVal;
  // The old value may own a string or an object, which must be released before the type is
  // overwritten.
  VariantClear(&target);
  target.vt = VT_BOOL;
  target.boolVal = value;
}

}  // namespace pravel
