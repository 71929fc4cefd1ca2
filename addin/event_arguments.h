#pragma once
// The arguments of an Outlook event as they arrive in IDispatch::Invoke, read
// in the forms the handlers take. A wrong type is a conversion failure, thrown
// as ComError(DISP_E_TYPEMISMATCH).
#include <oaidl.h>

#include "shared/win/com_ptr.h"

namespace pravel {

// Argument i of the event (0 is the first), which DISPPARAMS holds last-first;
// null when the event came with fewer arguments.
VARIANT* EventArgument(const DISPPARAMS& params, unsigned i);

// An object argument (also by reference) as IDispatch; an empty one is null.
ComPtr<IDispatch> ToDispatch(const VARIANT& argument);
// An object argument (also by reference) as an interface; an empty one is null.
ComPtr<IUnknown> ToInterface(const VARIANT& argument);

// Cancel, a boolean by reference: its value, read through the reference.
bool ReadCancel(const VARIANT& argument);
// Writes Cancel back through the reference that ReadCancel accepted, as
// VARIANT_TRUE or VARIANT_FALSE.
void WriteCancel(const VARIANT& argument, bool cancel);

}  // namespace pravel
