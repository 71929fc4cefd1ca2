#include "page_class.h"

#include <ole2.h>

#include <stdexcept>
#include <string>

#include "PvOutlook_TLB.h"
#include "page_control.h"
#include "registry_util.h"

namespace pravel::test {
namespace {

class PageFactory final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --references_;
    if (!left) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    try {
      return CreateToolsOptionsPage(outer, iid, object);
    } catch (const std::exception&) {
      return E_UNEXPECTED;
    }
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

 private:
  ULONG references_ = 1;
};

std::string ClsidText() {
  wchar_t text[64];
  StringFromGUID2(CLSID_ToolsOptionsPage, text, 64);
  return std::string(text, text + wcslen(text));
}

}  // namespace

RegisteredPageClass::RegisteredPageClass() {
  SetString(HKEY_CLASSES_ROOT, std::string(kPageProgId) + "\\CLSID", "", ClsidText());
  factory_ = ComPtr<IClassFactory>::Adopt(new PageFactory);
  if (FAILED(CoRegisterClassObject(CLSID_ToolsOptionsPage, factory_.Get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                   &cookie_)))
    throw std::runtime_error("cannot register the page's class factory");
}

RegisteredPageClass::~RegisteredPageClass() {
  CoRevokeClassObject(cookie_);
  DeleteTree(HKEY_CLASSES_ROOT, kPageProgId);
}

}  // namespace pravel::test
