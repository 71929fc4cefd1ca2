/*
 * Wraps a page's form as an in-place ActiveX control. CreatePageControl builds the object and its
 * form, the container then supplies a client site, and a verb or the focus entering the form leads
 * to InPlaceActivate. That runs in two stages, in place and then UI active, and InPlaceDeactivate
 * undoes both. inPlaceSite_ and uiActive_ record the stage reached, and the methods and focus
 * callbacks test them, so repeated or nested calls do no stage twice.
 */
#include "options/page_control.h"

#include <olectl.h>

#include <cctype>
#include <memory>
#include <vector>

#include "options/page_type_info.h"
#include "shared/win/boundary.h"
#include "shared/win/com_object.h"
#include "shared/win/com_ptr.h"
#include "shared/win/gdi.h"

namespace pravel {
namespace {

// MulDiv rounds to the nearest unit: at 96 pixels to the inch, 100 pixels become 2646 hundredths
// of a millimetre.
LONG ToHimetric(LONG pixels, int axis) { return MulDiv(pixels, 2540, ScreenDpi(axis)); }

// The temporary copy's reference is detached for the caller, so the member keeps its own. An empty
// pointer is handed out as null with S_OK.
template <class T>
HRESULT Hand(const ComPtr<T>& p, T** out) {
  if (!out) return E_POINTER;
  *out = ComPtr<T>(p).Detach();
  return S_OK;
}

class PageControl final : public ComObject<IOleObject, IOleInPlaceObject, IOleInPlaceActiveObject, IOleControl,
                                           IViewObject2, IPersistStreamInit, IProvideClassInfo, IDispatch>,
                          private FormOwner {
 public:
  // Aggregated when `outer` is given: it is then the controlling unknown.
  PageControl(const PageClass& pageClass, IUnknown* outer) : ComObject(outer), class_(pageClass) {}

  ~PageControl() override {
    // A container that did not close the control gets no more calls from it.
    inPlaceSite_.Reset();
    frame_.Reset();
    uiWindow_.Reset();
    controlSite_.Reset();
    clientSite_.Reset();
    // Destroying the form can still move the focus and call back into this object. With the site
    // pointers already empty, both focus callbacks then do nothing.
    form_.reset();
  }

  // Creates the form and initializes it; raises when either fails.
  void Create() {
    // The types come first because the form is given this object's IDispatch, whose methods answer
    // from types_.
    types_ = LoadPageTypeInfo(*class_.iid, *class_.clsid);
    FormOwner& owner = *this;
    form_ = class_.makeForm(owner, *static_cast<IDispatch*>(this));
    // The form measures itself in pixels, while OLE extents are in HIMETRIC, so each axis is
    // converted with its own resolution.
    const SIZE size = form_->Size();
    extent_ = {ToHimetric(size.cx, LOGPIXELSX), ToHimetric(size.cy, LOGPIXELSY)};
    form_->Initialize();
  }

  // IDispatch: the page's dispatch interface, which has no members of its own.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    return Hand(types_.dispatch, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    return DispGetIDsOfNames(types_.dispatch.Get(), names, count, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* exception, UINT* argError) override {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    // DispInvoke calls through the vtable, so it needs the type description of that side;
    // GetTypeInfo and GetIDsOfNames use the dispatch side.
    return DispInvoke(static_cast<IDispatch*>(this), types_.vtable.Get(), id, flags, params, result,
                      exception, argError);
  }

  // IOleObject
  HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override {
    clientSite_ = ComPtr<IOleClientSite>::Borrow(site);
    // Looked up once and kept for the focus callbacks, which test it because a site need not offer
    // this interface.
    controlSite_ = ComPtr<IOleControlSite>::Query(site);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override { return Hand(clientSite_, site); }
  HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  // The save option is ignored because the page stores nothing in its container. Deactivation
  // comes first, so the sinks hear of the close when the in-place site has already been released.
  HRESULT STDMETHODCALLTYPE Close(DWORD) override {
    InPlaceDeactivate();
    if (adviseHolder_) adviseHolder_->SendOnClose();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject** data) override {
    if (data) *data = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite* activeSite, LONG, HWND, LPCRECT) override {
    return AtBoundary("DoVerb", boundary::ComMethod{}, [&]() -> HRESULT {
      // The site passed with the verb only fills a gap: a client site set earlier stays in use.
      if (!clientSite_ && activeSite) SetClientSite(activeSite);
      switch (verb) {
        case OLEIVERB_PRIMARY:
        case OLEIVERB_SHOW:
        case OLEIVERB_UIACTIVATE:
          return InPlaceActivate(true);
        case OLEIVERB_INPLACEACTIVATE:
          return InPlaceActivate(false);
        case OLEIVERB_HIDE:
          // The container gets its active object cleared before the window disappears.
          UIDeactivate();
          ShowWindow(form_->Handle(), SW_HIDE);
          return S_OK;
        case OLEIVERB_DISCARDUNDOSTATE:
          return S_OK;
      }
      // Negative verbs are OLE's own. OLEIVERB_OPEN (-2), for example, has no case above and ends
      // here, while a positive verb such as 5 goes on to activate the control.
      if (verb < 0) return E_NOTIMPL;
      // Verbs the control does not know act as its primary verb.
      HRESULT hr = InPlaceActivate(true);
      // OLEOBJ_S_INVALIDVERB is a success code, so a real activation failure has to be returned
      // ahead of it.
      return FAILED(hr) ? hr : OLEOBJ_S_INVALIDVERB;
    });
  }
  HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** verbs) override {
    return OleRegEnumVerbs(*class_.clsid, verbs);
  }
  HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* id) override {
    if (!id) return E_POINTER;
    *id = *class_.clsid;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetUserType(DWORD form, LPOLESTR* name) override {
    return OleRegGetUserType(*class_.clsid, form, name);
  }
  HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) override {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!size) return E_INVALIDARG;
    // Only the reported extent changes here; the window follows the rectangles given to
    // SetObjectRects.
    extent_ = *size;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) override {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!size) return E_POINTER;
    *size = extent_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Advise(IAdviseSink* sink, DWORD* connection) override {
    // The holder is made at the first Advise. Until then no connection can exist, which is why
    // Unadvise answers OLE_E_NOCONNECTION and EnumAdvise gives a null enumerator with S_OK.
    if (!adviseHolder_) {
      HRESULT hr = CreateOleAdviseHolder(adviseHolder_.Put());
      if (FAILED(hr)) return hr;
    }
    return adviseHolder_->Advise(sink, connection);
  }
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD connection) override {
    return adviseHolder_ ? adviseHolder_->Unadvise(connection) : OLE_E_NOCONNECTION;
  }
  HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** advises) override {
    if (!advises) return E_POINTER;
    *advises = nullptr;
    return adviseHolder_ ? adviseHolder_->EnumAdvise(advises) : S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD aspect, DWORD* status) override {
    if (!status) return E_POINTER;
    *status = aspect == DVASPECT_CONTENT ? kPageMiscStatus : 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

  // IOleWindow, IOleInPlaceObject
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    if (!window) return E_POINTER;
    *window = form_ ? form_->Handle() : nullptr;
    return *window ? S_OK : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override {
    if (!inPlaceSite_) return S_OK;
    // Must run while frame_, uiWindow_ and inPlaceSite_ are still set, since it notifies all
    // three.
    UIDeactivate();
    form_->Park();
    // The local reference keeps the site alive for the last call. The members are emptied before
    // it, so if the container calls back into InPlaceDeactivate, the first test returns at once.
    ComPtr<IOleInPlaceSite> site = inPlaceSite_;
    inPlaceSite_.Reset();
    frame_.Reset();
    uiWindow_.Reset();
    site->OnInPlaceDeactivate();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE UIDeactivate() override {
    if (!uiActive_) return S_OK;
    // Cleared before the container is called, so a nested UIDeactivate returns without notifying
    // it twice.
    uiActive_ = false;
    if (uiWindow_) uiWindow_->SetActiveObject(nullptr, nullptr);
    if (frame_) frame_->SetActiveObject(nullptr, nullptr);
    if (inPlaceSite_) inPlaceSite_->OnUIDeactivate(FALSE);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT pos, LPCRECT clip) override {
    if (!pos || !clip) return E_POINTER;
    form_->Clip(*pos, *clip);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return INPLACE_E_NOTUNDOABLE; }

  // IOleInPlaceActiveObject: the keys the form handles itself while the focus
  // is inside it; everything else is the container's.
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG message) override {
    return AtBoundary("TranslateAccelerator", boundary::ComMethod{}, [&]() -> HRESULT {
      if (!message || !form_ || !form_->Contains(message->hwnd)) return S_FALSE;
      switch (message->message) {
        case WM_KEYDOWN:
          if (message->wParam == VK_TAB) {
            // Ctrl+Tab turns the container's pages; Tab past the last control
            // (Shift+Tab before the first) leaves the page for the container.
            if (GetKeyState(VK_CONTROL) < 0 || form_->TabLeaves(GetKeyState(VK_SHIFT) < 0)) return S_FALSE;
          } else if (message->wParam != VK_RETURN) {
            return S_FALSE;
          }
          break;
        case WM_SYSCHAR:
          // Alt with a letter that no control of the form claims must stay with the container, for
          // its menus.
          if (!HasAccessKey(message->wParam)) return S_FALSE;
          break;
        default:
          return S_FALSE;
      }
      // Moves the focus for Tab, presses the default button for Return and finds the control for
      // an access key.
      return IsDialogMessageA(form_->Handle(), message) ? S_OK : S_FALSE;
    });
  }
  HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }

  // IOleControl: the access keys of the form's buttons and check box, as
  // Alt+letter, so that a container can pass them on while the focus is elsewhere.
  HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO* info) override {
    return AtBoundary("GetControlInfo", boundary::ComMethod{}, [&]() -> HRESULT {
      if (!info) return E_POINTER;
      // Built at the first request and kept, so later calls hand out the same handle.
      if (!accelerators_) {
        std::vector<ACCEL> table;
        for (char key : form_->AccessKeys()) {
          // Without FVIRTKEY an entry matches a character code, which depends on case. Each key
          // therefore gets two entries: 'g' yields Alt+g and Alt+G, and a form with three keys
          // reports a count of 6.
          table.push_back({FALT, static_cast<WORD>(static_cast<unsigned char>(key)), 0});
          table.push_back({FALT, static_cast<WORD>(std::toupper(static_cast<unsigned char>(key))), 0});
        }
        accelerators_ = AcceleratorTable(CreateAcceleratorTableA(table.data(), static_cast<int>(table.size())));
        acceleratorCount_ = static_cast<USHORT>(table.size());
      }
      info->hAccel = accelerators_.Get();
      info->cAccel = acceleratorCount_;
      // Tells the container that Return belongs to the control while it is UI active, in step with
      // TranslateAccelerator, which takes VK_RETURN.
      info->dwFlags = CTRLINFO_EATS_RETURN;
      return S_OK;
    });
  }
  // Turns whatever key message the container passes on into the WM_SYSCHAR that the dialog code
  // understands. S_FALSE means that no control has that key.
  HRESULT STDMETHODCALLTYPE OnMnemonic(LPMSG message) override {
    return AtBoundary("OnMnemonic", boundary::ComMethod{}, [&]() -> HRESULT {
      if (!message) return E_POINTER;
      // A copy, so the container's message stays as it was.
      MSG key = *message;
      // Key-down messages carry a virtual key, others already a character. The key G arrives as
      // 0x47, maps to 'G' and is lowered to 'g' below.
      if (key.message == WM_KEYDOWN || key.message == WM_SYSKEYDOWN)
        key.wParam = MapVirtualKeyA(static_cast<UINT>(key.wParam), MAPVK_VK_TO_CHAR);
      key.wParam = std::tolower(static_cast<unsigned char>(key.wParam));
      if (!HasAccessKey(key.wParam)) return S_FALSE;
      // The original message was meant for a window outside the form, so it is redirected to the
      // form.
      key.hwnd = form_->Handle();
      key.message = WM_SYSCHAR;
      key.lParam |= 0x20000000;  // Alt held
      IsDialogMessageA(form_->Handle(), &key);
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL) override { return S_OK; }

  // IViewObject, IViewObject2: the form as it looks, stretched to the bounds.
  HRESULT STDMETHODCALLTYPE Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds,
                                 LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!dc || !bounds) return E_INVALIDARG;
    RECT client;
    GetClientRect(form_->Handle(), &client);
    // The form is printed at its own size into an off-screen bitmap and scaled from there, since
    // the bounds may differ from the client area.
    MemoryDc memory;
    GdiObject bitmap;
    {
      // The bitmap must match the screen: one made compatible with a fresh memory DC would be
      // monochrome.
      WindowDc screen(nullptr);
      memory = MemoryDc(CreateCompatibleDC(screen.Get()));
      bitmap = GdiObject(CreateCompatibleBitmap(screen.Get(), client.right, client.bottom));
    }
    if (!memory || !bitmap) return E_OUTOFMEMORY;
    // Declared after the bitmap and the DC so that it is destroyed before them: a bitmap cannot be
    // deleted while it is selected.
    SelectedObject selected(memory.Get(), bitmap.Get());
    form_->Print(memory.Get());
    // A client area of 400 by 300 drawn into bounds of 200 by 150 comes out at half size.
    StretchBlt(dc, bounds->left, bounds->top, bounds->right - bounds->left, bounds->bottom - bounds->top,
               memory.Get(), 0, 0, client.right, client.bottom, SRCCOPY);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colours) override {
    if (colours) *colours = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Unfreeze(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override {
    // One view connection is remembered; a further call replaces it, and GetAdvise reports it.
    viewAspects_ = aspects;
    viewFlags_ = flags;
    viewSink_ = ComPtr<IAdviseSink>::Borrow(sink);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override {
    // Each out argument is optional, so a caller may ask for just one of the three.
    if (aspects) *aspects = viewAspects_;
    if (flags) *flags = viewFlags_;
    return sink ? Hand(viewSink_, sink) : S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) override {
    // Picks the IOleObject overload; the index and target device make no difference to the extent.
    return GetExtent(aspect, size);
  }

  // IPersist, IPersistStreamInit: the page keeps nothing in its container;
  // its state is the settings key.
  HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override { return GetUserClassID(id); }
  HRESULT STDMETHODCALLTYPE IsDirty() override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE Load(LPSTREAM) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Save(LPSTREAM, BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override {
    if (!size) return E_POINTER;
    // Zero bytes, in agreement with Save, which writes nothing.
    size->QuadPart = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE InitNew() override { return S_OK; }

  // IProvideClassInfo
  HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** info) override { return Hand(types_.coclass, info); }

 private:
  // Each stage is skipped when already reached: after OLEIVERB_INPLACEACTIVATE, a primary verb
  // runs just the second one. With `uiActivate` false the focus is left alone.
  HRESULT InPlaceActivate(bool uiActivate) {
    if (!inPlaceSite_) {
      ComPtr<IOleInPlaceSite> site = ComPtr<IOleInPlaceSite>::Query(clientSite_.Get());
      if (!site) return E_NOINTERFACE;
      // A refusal is S_FALSE, which FAILED would let through, hence the comparison with S_OK.
      if (site->CanInPlaceActivate() != S_OK) return E_FAIL;
      HRESULT hr = site->OnInPlaceActivate();
      if (FAILED(hr)) return hr;
      HWND parent = nullptr;
      RECT pos{};
      RECT clip{};
      OLEINPLACEFRAMEINFO frameInfo{};
      frameInfo.cb = sizeof frameInfo;
      if (FAILED(site->GetWindow(&parent)) || !parent ||
          FAILED(site->GetWindowContext(frame_.Put(), uiWindow_.Put(), &pos, &clip, &frameInfo))) {
        // The site has already been told of the activation, so that is taken back, and no frame or
        // window is kept from the failed attempt.
        frame_.Reset();
        uiWindow_.Reset();
        site->OnInPlaceDeactivate();
        return E_FAIL;
      }
      // Set before the form is placed, so a focus callback during placing finds the control in
      // place.
      inPlaceSite_ = site;
      form_->Place(parent, pos);
      form_->Clip(pos, clip);
    }
    if (uiActivate && !uiActive_) {
      // Set before FocusFirst, which moves the focus into the form: FormFocusEntered would
      // otherwise start this activation again.
      uiActive_ = true;
      inPlaceSite_->OnUIActivate();
      form_->FocusFirst();
      auto* self = static_cast<IOleInPlaceActiveObject*>(this);
      // Gives the container the object whose TranslateAccelerator it calls. uiWindow_ may be null,
      // when the document window is the frame itself.
      if (frame_) frame_->SetActiveObject(self, nullptr);
      if (uiWindow_) uiWindow_->SetActiveObject(self, nullptr);
      // Null says that the control adds no tools of its own, so the container can keep its
      // toolbars.
      if (frame_) frame_->SetBorderSpace(nullptr);
      if (uiWindow_) uiWindow_->SetBorderSpace(nullptr);
    }
    return S_OK;
  }

  // Just the character is lowered, so AccessKeys has to return lower-case letters: 'G' matches a
  // listed 'g', never a listed 'G'.
  bool HasAccessKey(WPARAM character) const {
    const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    for (char k : form_->AccessKeys())
      if (k == key) return true;
    return false;
  }

  // FormOwner: the focus entering the form activates the control for the
  // user. Called from the window manager, which is told nothing.
  void FormFocusEntered() override {
    AtBoundary("the options page's focus", boundary::Swallowed{}, [&] {
      // Covers a click into a page that is in place but not UI active. When the focus comes from
      // InPlaceActivate itself, uiActive_ is already set and just OnFocus is sent.
      if (inPlaceSite_ && !uiActive_) InPlaceActivate(true);
      if (controlSite_) controlSite_->OnFocus(TRUE);
    });
  }
  // UI activation is kept here; it ends when UIDeactivate is called.
  void FormFocusLeft() override {
    if (controlSite_) controlSite_->OnFocus(FALSE);
  }

  // The interfaces other than IUnknown: the form's first.
  IUnknown* FindInterface(REFIID iid) override {
    // The form stores a pointer to one of its interfaces, which begins with IUnknown, so the cast
    // from void* holds.
    if (void* face = nullptr; form_ && form_->FindInterface(iid, &face)) return static_cast<IUnknown*>(face);
    if (iid == IID_IDispatch || iid == *class_.iid) return static_cast<IDispatch*>(this);
    if (iid == IID_IOleObject) return static_cast<IOleObject*>(this);
    // IOleWindow is a base of two of the inherited interfaces, so the cast must name one of them.
    if (iid == IID_IOleWindow || iid == IID_IOleInPlaceObject) return static_cast<IOleInPlaceObject*>(this);
    if (iid == IID_IOleInPlaceActiveObject) return static_cast<IOleInPlaceActiveObject*>(this);
    if (iid == IID_IOleControl) return static_cast<IOleControl*>(this);
    if (iid == IID_IViewObject || iid == IID_IViewObject2) return static_cast<IViewObject2*>(this);
    if (iid == IID_IPersist || iid == IID_IPersistStreamInit) return static_cast<IPersistStreamInit*>(this);
    if (iid == IID_IProvideClassInfo) return static_cast<IProvideClassInfo*>(this);
    return nullptr;
  }

  // Held by reference, so the page's row must outlive the control.
  const PageClass& class_;
  PageTypeInfo types_;
  // In HIMETRIC, not pixels.
  SIZEL extent_{};
  ComPtr<IOleClientSite> clientSite_;
  ComPtr<IOleControlSite> controlSite_;
  // Set exactly while the control counts as in place; frame_ and uiWindow_ are released along with
  // it.
  ComPtr<IOleInPlaceSite> inPlaceSite_;
  ComPtr<IOleInPlaceFrame> frame_;
  ComPtr<IOleInPlaceUIWindow> uiWindow_;
  ComPtr<IOleAdviseHolder> adviseHolder_;
  ComPtr<IAdviseSink> viewSink_;
  DWORD viewAspects_ = 0;
  DWORD viewFlags_ = 0;
  // True from the start of UI activation until UIDeactivate, and then inPlaceSite_ is set too.
  bool uiActive_ = false;
  AcceleratorTable accelerators_;
  USHORT acceleratorCount_ = 0;
  std::unique_ptr<PageForm> form_;
};

}  // namespace

HRESULT CreatePageControl(const PageClass& pageClass, IUnknown* outer, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // An aggregating object must hold the control by its own IUnknown.
  if (outer && iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
  auto* control = new PageControl(pageClass, outer);
  // Takes over the first reference before Create runs, so that an exception there frees the
  // control. Unknown() is used because an aggregated control's other interfaces answer for the
  // outer object.
  auto held = ComPtr<IUnknown>::Adopt(control->Unknown());
  control->Create();
  if (outer) {
    *object = held.Detach();
    return S_OK;
  }
  // The query adds the caller's reference, and `held` drops its own on return.
  return held->QueryInterface(iid, object);
}

}  // namespace pravel
