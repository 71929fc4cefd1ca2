/*
 * Gives a hosted ActiveX control the two COM objects it talks to: a site for its own window and a
 * frame for the dialog around it. The control reaches the frame through GetWindowContext, and both
 * objects pass its notices on to the SiteOwner. Each is reference counted and deletes itself at
 * zero, so a control may keep one longer than the dialog wants; the owner pointer is therefore
 * tested before each use.
 */
#include "standin/page_site.h"

#include "shared/win/gdi.h"

namespace pravel::standin {

ComPtr<DialogFrame> DialogFrame::Create(SiteOwner& owner) {
  return ComPtr<DialogFrame>::Adopt(new DialogFrame(owner));
}

HRESULT STDMETHODCALLTYPE DialogFrame::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid == IID_IUnknown || iid == IID_IOleWindow || iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame)
    *object = static_cast<IOleInPlaceFrame*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG STDMETHODCALLTYPE DialogFrame::Release() {
  ULONG left = --references_;
  if (!left) delete this;
  return left;
}

HRESULT STDMETHODCALLTYPE DialogFrame::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = owner_ ? owner_->FrameWindow() : nullptr;
  return *window ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE DialogFrame::SetBorderSpace(LPCBORDERWIDTHS widths) {
  // The dialog has no room for tools: only "none" is granted.
  if (!widths) return S_OK;
  // Zero on all four sides is accepted; a request for, say, 24 pixels at the top gets
  // OLE_E_INVALIDRECT.
  return widths->left || widths->top || widths->right || widths->bottom ? OLE_E_INVALIDRECT : S_OK;
}

HRESULT STDMETHODCALLTYPE DialogFrame::SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) {
  // This is how the dialog learns which control is active, and so which one to offer keystrokes
  // first.
  if (owner_) owner_->SetActiveObject(object);
  return S_OK;
}

ComPtr<PageSite> PageSite::Create(SiteOwner& owner, ComPtr<DialogFrame> frame, HWND window) {
  return ComPtr<PageSite>::Adopt(new PageSite(owner, std::move(frame), window));
}

// Cuts the site off from the dialog while the control may still hold references to it. Afterwards
// GetWindow and GetWindowContext answer E_FAIL, and OnControlInfoChanged does nothing but still
// returns S_OK.
void PageSite::Detach() {
  owner_ = nullptr;
  frame_.Reset();
  window_ = nullptr;
}

HRESULT STDMETHODCALLTYPE PageSite::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // Each interface needs the cast to its own base, since the bases have separate vtables. IUnknown
  // always goes through IOleClientSite, because COM compares that pointer to decide whether two
  // interfaces belong to one object.
  if (iid == IID_IUnknown || iid == IID_IOleClientSite)
    *object = static_cast<IOleClientSite*>(this);
  else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
    *object = static_cast<IOleInPlaceSite*>(this);
  else if (iid == IID_IOleControlSite)
    *object = static_cast<IOleControlSite*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG STDMETHODCALLTYPE PageSite::Release() {
  ULONG left = --references_;
  if (!left) delete this;
  return left;
}

HRESULT STDMETHODCALLTYPE PageSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (moniker) *moniker = nullptr;
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE PageSite::GetContainer(IOleContainer** container) {
  if (container) *container = nullptr;
  return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE PageSite::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = window_;
  return window_ ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE PageSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                                     LPRECT pos, LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
  if (!frame || !document || !pos || !clip || !info) return E_POINTER;
  *frame = nullptr;
  *document = nullptr;
  // Both interface pointers are already null here, so a failed call leaves the control nothing to
  // release. On success the frame carries a reference that the control must release, and the
  // document stays null because the frame is the only window around the page.
  if (!owner_) return E_FAIL;
  *frame = ComPtr<DialogFrame>(frame_).Detach();
  // The control fills the site's window.
  GetClientRect(window_, pos);
  *clip = *pos;
  info->fMDIApp = FALSE;
  info->hwndFrame = owner_->FrameWindow();
  info->haccel = nullptr;
  info->cAccelEntries = 0;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE PageSite::OnControlInfoChanged() {
  if (owner_) owner_->ControlInfoChanged();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE PageSite::GetExtendedControl(IDispatch** control) {
  if (control) *control = nullptr;
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE PageSite::TransformCoords(POINTL* himetric, POINTF* container, DWORD flags) {
  if (!himetric || !container) return E_POINTER;
  // The dialog's coordinates are pixels.
  const float dpiX = static_cast<float>(ScreenDpi(LOGPIXELSX));
  const float dpiY = static_cast<float>(ScreenDpi(LOGPIXELSY));
  if (flags & XFORMCOORDS_HIMETRICTOCONTAINER) {
    container->x = himetric->x * dpiX / 2540.0f;
    container->y = himetric->y * dpiY / 2540.0f;
  } else if (flags & XFORMCOORDS_CONTAINERTOHIMETRIC) {
    himetric->x = static_cast<LONG>(container->x * 2540.0f / dpiX + 0.5f);
    himetric->y = static_cast<LONG>(container->y * 2540.0f / dpiY + 0.5f);
  } else {
    return E_INVALIDARG;
  }
  return S_OK;
}

}  // namespace pravel::standin
