/*
 * Hosts an ActiveX control inside a dialog tab: a PageSite answers the control's questions as its
 * container, and a DialogFrame stands for the top-level window during in-place activation. Both
 * reach the dialog only through SiteOwner, by a plain pointer. Being reference counted, they can
 * outlive the dialog while a control still holds them, so the dialog must detach them before it
 * goes. Services that a simple dialog lacks, such as menus, tool space and scrolling, are refused
 * or accepted without effect.
 */
#pragma once
// The container side of one tab of the stand-in's options dialog: the site in
// which a page's ActiveX control is placed and activated (client site,
// in-place site, control site), and the dialog's in-place frame, through
// which the active control receives the keyboard first.
#include <ole2.h>
#include <olectl.h>

#include "shared/win/com_ptr.h"

namespace pravel::standin {

// What the sites and the frame ask of their dialog.
class SiteOwner {
 public:
  virtual HWND FrameWindow() = 0;
  virtual void SetActiveObject(IOleInPlaceActiveObject* object) = 0;
  virtual void ControlInfoChanged() = 0;

 protected:
  // Protected and not virtual: the sites and the frame borrow their owner, so none of them can
  // delete it through this interface.
  ~SiteOwner() = default;
};

class DialogFrame final : public IOleInPlaceFrame {
 public:
  static ComPtr<DialogFrame> Create(SiteOwner& owner);
  // The dialog is going: later calls find no owner.
  void Detach() { owner_ = nullptr; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  // No room for tool bars is offered, so an object that asks for border space must do without.
  HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
  HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
  HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS widths) override;
  HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) override;
  HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
  // S_FALSE means the key was not used here, so its sender carries on with it.
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

 private:
  explicit DialogFrame(SiteOwner& owner) : owner_(&owner) {}
  // Starts at one for the creator, who must take that reference over rather than add a second, or
  // the count never returns to zero.
  ULONG references_ = 1;
  // Borrowed, and null after Detach, so every use has to test it first.
  SiteOwner* owner_;
};

// Each of the three bases carries its own IUnknown. One AddRef and Release pair overrides them
// all, so they share a single count, but a conversion to IUnknown must name the base it goes
// through or it is ambiguous.
class PageSite final : public IOleClientSite, public IOleInPlaceSite, public IOleControlSite {
 public:
  // A site whose control lives in `window` (a child window of the dialog).
  static ComPtr<PageSite> Create(SiteOwner& owner, ComPtr<DialogFrame> frame, HWND window);
  void Detach();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override;

  // IOleClientSite
  HRESULT STDMETHODCALLTYPE SaveObject() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override;
  HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override;
  HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow, IOleInPlaceSite
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  // Without an owner the answer is S_FALSE, a success code that means no: test for S_OK, since
  // SUCCEEDED would read it as yes.
  HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return owner_ ? S_OK : S_FALSE; }
  HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT pos,
                                             LPRECT clip, LPOLEINPLACEFRAMEINFO info) override;
  HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

  // IOleControlSite
  HRESULT STDMETHODCALLTYPE OnControlInfoChanged() override;
  HRESULT STDMETHODCALLTYPE LockInPlaceActive(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetExtendedControl(IDispatch** control) override;
  HRESULT STDMETHODCALLTYPE TransformCoords(POINTL* himetric, POINTF* container, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*, DWORD) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE OnFocus(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ShowPropertyFrame() override { return E_NOTIMPL; }

 private:
  PageSite(SiteOwner& owner, ComPtr<DialogFrame> frame, HWND window)
      : owner_(&owner), frame_(std::move(frame)), window_(window) {}
  ULONG references_ = 1;
  SiteOwner* owner_;
  // Counted, so the frame stays alive while a site holds it, even after the dialog lets its own
  // reference go.
  ComPtr<DialogFrame> frame_;
  HWND window_;
};

}  // namespace pravel::standin
