#pragma once
// What an options page form is to the ActiveX control that hosts it: a form
// that reads its settings once it exists and answers Outlook's PropertyPage
// and the page's own dispatch interface, whose reference counting and
// IDispatch are the control's.
#include <windows.h>

#include "Outlook_TLB.h"
#include "form.h"
#include "win/com_object.h"

namespace pravel {

// What every page shows when a change cannot be stored for want of rights.
inline constexpr char kRefusalText[] =
    "Administrative rights required. Please contact your system administrator for help.";
inline constexpr char kRefusalCaption[] = "Unable to change Pravel setting";

class PageForm : public Form {
 public:
  using Form::Form;
  // Reads the settings into the controls; raises when a setting cannot be
  // read (or, on opening, stored).
  virtual void Initialize() = 0;
  // The form's own interfaces: PropertyPage and the page's dispatch
  // interface, not yet counted.
  virtual bool FindInterface(REFIID iid, void** object) = 0;
};

// PropertyPage and the page's dual interface Own, which has no members of its
// own; every IUnknown and IDispatch call goes to the control. The page takes
// no part in the dialog's OK, Apply and Cancel: its changes are stored as
// they are made.
template <class Own, const IID& OwnIid>
class PageInterfaces : public ComInterfaces<PropertyPage, Own> {
 public:
  explicit PageInterfaces(IDispatch& control) : ComInterfaces<PropertyPage, Own>(control), control_(control) {}

  bool FindPageInterface(REFIID iid, void** object) {
    if (iid == IID_PropertyPage)
      *object = static_cast<PropertyPage*>(this);
    else if (iid == OwnIid)
      *object = static_cast<Own*>(this);
    else
      return false;
    return true;
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return control_.GetTypeInfoCount(count); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return control_.GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return control_.GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argError) override {
    return control_.Invoke(id, iid, locale, flags, params, result, exception, argError);
  }

  HRESULT STDMETHODCALLTYPE GetPageInfo(BSTR*, long*) override { return S_OK; }
  // Every change is written at once, so there is never anything to apply. An
  // out argument is always written, whatever the caller left in it.
  HRESULT STDMETHODCALLTYPE get_Dirty(VARIANT_BOOL* dirty) override {
    if (!dirty) return E_POINTER;
    *dirty = VARIANT_FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Apply() override { return S_OK; }

 protected:
  ~PageInterfaces() = default;

 private:
  IDispatch& control_;
};

}  // namespace pravel
