/*
 * Describes a failed add-in method in the thread's COM error information; the caught HRESULT is
 * returned even when that fails.
 */
#include "shared/win/boundary.h"

#include <oleauto.h>

#include <string>

#include "shared/win/ansi.h"
#include "shared/win/com_error.h"
#include "shared/win/com_ptr.h"

namespace pravel::boundary {

HRESULT AddInMethod::Failed(const Caught& caught) const noexcept {
  Courteously([&] {
    ComPtr<ICreateErrorInfo> create;
    // Leaves only the lambda; caught.hr is still returned.
    if (FAILED(CreateErrorInfo(create.Put()))) return;
    create->SetGUID(iid);
    create->SetSource(const_cast<LPOLESTR>(source));
    const std::wstring description =
        AnsiToWide(caught.exception ? caught.exception->what() : ComError(caught.hr).what());
    create->SetDescription(const_cast<LPOLESTR>(description.c_str()));
    // Set last, once every field is filled.
    if (auto info = ComPtr<IErrorInfo>::Query(create.Get())) SetErrorInfo(0, info.Get());
  });
  return caught.hr;
}

}  // namespace pravel::boundary
