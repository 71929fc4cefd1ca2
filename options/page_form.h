#pragma once
// What an options page form is to the ActiveX control that hosts it: a form
// that reads its settings once it exists and answers Outlook's PropertyPage
// and the page's own dispatch interface, whose reference counting and
// IDispatch are the control's. What every page does with its controls is
// here too: handlers connected to their controls' notifications, the text
// of a selection, values put into controls without being taken for the
// user's changes, settings a policy fixes, and changes stored or refused.
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "hostapi/Outlook_TLB.h"
#include "options/form.h"
#include "shared/settings.h"
#include "shared/win/com_object.h"

namespace pravel {

// What every page shows when a change cannot be stored for want of rights.
inline constexpr char kRefusalText[] =
    "Administrative rights required. Please contact your system administrator for help.";
inline constexpr char kRefusalCaption[] = "Unable to change Pravel setting";
// The line a page shows when a policy fixes a setting on it.
inline constexpr char kPolicyLineText[] = "Set by your administrator.";

class PageForm : public Form {
 public:
  // `policyLine` is the label that says a policy fixes a setting: it is made
  // only when one does.
  PageForm(const FormLayout& layout, const ControlLayout& policyLine, FormOwner& owner)
      : Form(layout, owner), policyLine_(policyLine) {}
  // Reads the settings into the controls; raises when a setting cannot be
  // read (or, on opening, stored).
  virtual void Initialize() = 0;
  // The form's own interfaces: PropertyPage and the page's dispatch
  // interface, not yet counted.
  virtual bool FindInterface(REFIID iid, void** object) = 0;

 protected:
  // A handler of the page, named after its control and the event, and the
  // control's notification code that runs it.
  template <class Page>
  struct Event {
    HWND control;
    int code;
    void (Page::*handler)(HWND sender);
  };
  template <class Page>
  void Connect(std::initializer_list<Event<Page>> events) {
    Page* page = static_cast<Page*>(this);
    for (const Event<Page>& e : events)
      events_.push_back({e.control, e.code, [page, handler = e.handler](HWND sender) { (page->*handler)(sender); }});
  }

  // While one lives, the controls' notifications run no handler: what the
  // page puts into its controls is not the user's change.
  class Loading {
   public:
    explicit Loading(PageForm& page);
    ~Loading();
    Loading(const Loading&) = delete;
    Loading& operator=(const Loading&) = delete;

   private:
    PageForm& page_;
    bool was_;
  };
  bool IsLoading() const { return loading_; }

  // Puts text into a control, as a Loading does.
  void Show(HWND control, const std::string& text);
  // The text of the selected item of a drop-down list, "" without one.
  static std::string SelectedText(HWND comboBox);

  // Shows the controls of a setting as the value in force allows: disabled,
  // and the page's line shown, when a policy fixes it.
  void ShowPolicy(const settings::InForce& value, std::initializer_list<HWND> controls);
  // Stores a change of `value` by `write`, which writes the user's own key,
  // unless a policy fixes the value (it may have come since the page
  // opened). A write the user's key refuses shows the refusal, and nothing
  // is stored; while its box is up, the field it took the focus from is not
  // taken as left.
  void Store(const settings::Value& value, const std::function<void()>& write);

 private:
  void OnCommand(HWND control, int code) final;

  struct Connection {
    HWND control;
    int code;
    std::function<void(HWND)> handler;
  };
  std::vector<Connection> events_;
  const ControlLayout& policyLine_;
  HWND policyLineWindow_ = nullptr;
  bool loading_ = false;
  bool refusing_ = false;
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
