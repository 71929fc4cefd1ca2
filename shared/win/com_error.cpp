/*
 * Supplies the text of a ComError made without one, and maps caught exceptions to the HRESULT a
 * boundary returns.
 */
#include "shared/win/com_error.h"

#include <windows.h>

#include <cstdio>
#include <new>

#include "shared/win/text.h"

namespace pravel {
namespace {

std::string MessageOf(HRESULT hr) {
  std::string message = SystemMessage(static_cast<DWORD>(hr));
  if (message.empty()) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "OLE error %08lX", static_cast<unsigned long>(hr));
    message = buf;
  }
  return message;
}

}  // namespace

ComError::ComError(HRESULT hr, const std::string& message)
    : Error(message.empty() ? MessageOf(hr) : message, hr) {}

HRESULT HresultOf(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e)) return E_OUTOFMEMORY;
  // An Error can be built with a success code; passing that on would tell the COM caller that the
  // call had worked.
  if (auto* error = dynamic_cast<const Error*>(&e); error && FAILED(error->hr())) return error->hr();
  return E_UNEXPECTED;
}

}  // namespace pravel
