#include "error_info.h"

#include <oleauto.h>

#include "win/ansi.h"
#include "win/com_ptr.h"

namespace pravel {

HRESULT ReturnFailure(const std::exception& failure, REFIID iid, const wchar_t* source) {
  const HRESULT hr = HresultOf(failure);
  // Telling the details is a courtesy: without them the caller still has hr.
  try {
    ComPtr<ICreateErrorInfo> create;
    if (FAILED(CreateErrorInfo(create.Put()))) return hr;
    create->SetGUID(iid);
    create->SetSource(const_cast<LPOLESTR>(source));
    const std::wstring description = AnsiToWide(failure.what());
    create->SetDescription(const_cast<LPOLESTR>(description.c_str()));
    if (auto info = ComPtr<IErrorInfo>::Query(create.Get())) SetErrorInfo(0, info.Get());
  } catch (...) {
  }
  return hr;
}

}  // namespace pravel
