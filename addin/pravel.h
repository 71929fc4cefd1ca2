#pragma once
// TPravel, the add-in object that Outlook creates (coclass Pravel, ProgID
// "PvOutlook.Pravel") and connects through IDTExtensibility2. It keeps the
// engine's plug-ins loaded for its whole life; while connected it holds
// Outlook's Application and one TOutlookApplication, whose ItemSend goes to
// the send handler and whose OptionsPagesAdd adds the "Pravel" page, and it
// follows the compose windows, whose choice the send asks.
//
// It also answers IRibbonExtensibility (Office 2007 and later), and its
// IDispatch, served from IPravelRibbon's type information, answers the
// Ribbon's callbacks by name. Once Office has asked for the Ribbon, no
// window gets a command-bar button.
#include <ocidl.h>

#include <memory>

#include "PvOutlook_TLB.h"
#include "addin/compose_windows.h"
#include "addin/ribbon_extensibility.h"
#include "addin/uOutlookEvents.h"
#include "hostapi/AddInDesignerObjects_TLB.h"
#include "shared/win/com_object.h"
#include "shared/win/com_ptr.h"
#include "shared/win/variant.h"

namespace pravel {

inline constexpr wchar_t kPravelProgId[] = L"PvOutlook.Pravel";

class TPravel final : public ComObject<IDTExtensibility2, IPravelRibbon, ISupportErrorInfo, IProvideClassInfo> {
 public:
  // A new object, its plug-ins loaded, as its own IUnknown. With `outer` it
  // is aggregated: its interfaces then answer for the outer object, and the
  // IUnknown returned is the one the outer object holds. Throws when the
  // module that serves it carries no type library with IPravel and Pravel.
  static ComPtr<IUnknown> Create(IUnknown* outer = nullptr);
  // The IDispatch of every dispatch interface, served from IPravelRibbon's
  // type information: the Ribbon's callbacks.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

  HRESULT STDMETHODCALLTYPE OnConnection(IDispatch* Application, ext_ConnectMode ConnectMode, IDispatch* AddInInst,
                                         SAFEARRAY** custom) override;
  HRESULT STDMETHODCALLTYPE OnDisconnection(ext_DisconnectMode RemoveMode, SAFEARRAY** custom) override;
  HRESULT STDMETHODCALLTYPE OnAddInsUpdate(SAFEARRAY** custom) override;
  HRESULT STDMETHODCALLTYPE OnStartupComplete(SAFEARRAY** custom) override;
  HRESULT STDMETHODCALLTYPE OnBeginShutdown(SAFEARRAY** custom) override;

  // The Ribbon's callbacks; `control` is the IRibbonControl whose Context is
  // the compose window.
  HRESULT STDMETHODCALLTYPE GetCompressPressed(IDispatch* control, VARIANT_BOOL* pressed) override;
  HRESULT STDMETHODCALLTYPE OnCompressAction(IDispatch* control, VARIANT_BOOL pressed) override;
  HRESULT STDMETHODCALLTYPE GetCompressImage(IDispatch* control, IDispatch** image) override;

  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override;
  HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** info) override;

 private:
  TPravel(IUnknown* outer, ComPtr<ITypeInfo> dispatchInfo, ComPtr<ITypeInfo> classInfo);
  ~TPravel() override;

  IUnknown* FindInterface(REFIID riid) override;
  // Office asked for IRibbonExtensibility: the Ribbon shows the choice.
  void RibbonAsked();
  // The compose window a Ribbon control is on; throws when it is on none.
  ComposeWindow& WindowOf(IDispatch* control);

  ComPtr<ITypeInfo> dispatchInfo_;
  ComPtr<ITypeInfo> classInfo_;
  // Outlook's Application while connected, as a VT_DISPATCH variant.
  Variant application_;
  RibbonExtensibility ribbon_{Controlling()};
  bool ribbonAsked_ = false;
  std::unique_ptr<ComposeWindows> windows_;
  // Gone before the windows, whose choice its ItemSend asks.
  std::unique_ptr<TOutlookApplication> events_;
};

// The creation function that the class factory calls: a new object queried
// for `iid` (with an outer object, only its own IUnknown is handed out).
// Throws when the object cannot be made.
HRESULT CreatePravel(IUnknown* outer, REFIID iid, void** object);

}  // namespace pravel
