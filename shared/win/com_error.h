#pragma once
// The failure type inside the product: a message and, when it comes from COM,
// the failing HRESULT. Boundaries turn it into an HRESULT or a message box.
#include <windows.h>

#include <stdexcept>
#include <string>

namespace pravel {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message, HRESULT hr = E_UNEXPECTED)
      : std::runtime_error(message), hr_(hr) {}
  HRESULT hr() const { return hr_; }

 private:
  HRESULT hr_;
};

// A failing HRESULT from a COM call; the message is the system's text for it,
// or the error information the callee set, when given.
class ComError : public Error {
 public:
  explicit ComError(HRESULT hr, const std::string& message = {});
};

// Throws ComError when hr is a failure.
inline void Check(HRESULT hr) {
  if (FAILED(hr)) throw ComError(hr);
}

// The HRESULT a boundary returns for a failure: its own when it carries a COM
// failure code, E_OUTOFMEMORY for std::bad_alloc, E_UNEXPECTED otherwise.
HRESULT HresultOf(const std::exception& e);

}  // namespace pravel
