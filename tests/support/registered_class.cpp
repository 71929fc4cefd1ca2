/*
 * Writes a ProgID's CLSID to the registry and registers a factory for that CLSID with COM, so a
 * lookup by name ends in the caller's function. The factory checks the pointer, clears it and
 * hands the call on. The destructor undoes both registrations.
 */
#include "tests/support/registered_class.h"

#include <stdexcept>

#include "shared/win/ansi.h"
#include "tests/support/registry_util.h"

namespace pravel::test {
namespace {

class Factory final : public IClassFactory {
 public:
  // The count starts at one, for the reference the creator holds; the object deletes itself when
  // the last one is released.
  explicit Factory(RegisteredClass::Create create) : create_(std::move(create)) {}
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
    if (!object) return E_POINTER;
    *object = nullptr;
    // A C++ exception must not cross a COM call, so a standard one becomes a failure code.
    try {
      return create_(outer, iid, object);
    } catch (const std::exception&) {
      return E_UNEXPECTED;
    }
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

 private:
  RegisteredClass::Create create_;
  ULONG references_ = 1;
};

}  // namespace

RegisteredClass::RegisteredClass(std::string progId, const CLSID& clsid, Create create) : progId_(std::move(progId)) {
  // A GUID in braces takes 38 characters and the terminator, so 64 are enough.
  wchar_t text[64];
  StringFromGUID2(clsid, text, 64);
  SetString(HKEY_CLASSES_ROOT, progId_ + "\\CLSID", "", WideToAnsi(text));
  factory_ = ComPtr<IClassFactory>::Adopt(new Factory(std::move(create)));
  if (FAILED(CoRegisterClassObject(clsid, factory_.Get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_)))
    throw std::runtime_error("cannot register the class factory of " + progId_);
}

RegisteredClass::~RegisteredClass() {
  CoRevokeClassObject(cookie_);
  DeleteTree(HKEY_CLASSES_ROOT, progId_);
}

}  // namespace pravel::test
