#pragma once
// TPravel, the add-in object that Outlook creates (coclass Pravel, ProgID
// "PvOutlook.Pravel") and connects through IDTExtensibility2. It keeps the
// engine's plug-ins loaded for its whole life; while connected it holds
// Outlook's Application and one TOutlookApplication, whose ItemSend goes to
// the send handler and whose OptionsPagesAdd adds the "Pravel" page.
#include <ocidl.h>

#include <memory>

#include "AddInDesignerObjects_TLB.h"
#include "PvOutlook_TLB.h"
#include "uOutlookEvents.h"
#include "win/com_object.h"
#include "win/com_ptr.h"
#include "win/variant.h"

namespace pravel {

inline constexpr wchar_t kPravelProgId[] = L"PvOutlook.Pravel";

class TPravel final : public ComObject<IDTExtensibility2, IPravel, ISupportErrorInfo, IProvideClassInfo> {
 public:
  // A new object, its plug-ins loaded, as its own IUnknown. With `outer` it
  // is aggregated: its interfaces then answer for the outer object, and the
  // IUnknown returned is the one the outer object holds. Throws when the
  // module that serves it carries no type library with IPravel and Pravel.
  static ComPtr<IUnknown> Create(IUnknown* outer = nullptr);
  // The IDispatch of both dispatch interfaces, served from IPravel's type
  // information (which has no members of its own).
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

  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override;
  HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** info) override;

 private:
  TPravel(IUnknown* outer, ComPtr<ITypeInfo> dispatchInfo, ComPtr<ITypeInfo> classInfo);
  ~TPravel() override;

  IUnknown* FindInterface(REFIID riid) override;

  ComPtr<ITypeInfo> dispatchInfo_;
  ComPtr<ITypeInfo> classInfo_;
  // Outlook's Application while connected, as a VT_DISPATCH variant.
  Variant application_;
  std::unique_ptr<TOutlookApplication> events_;
};

// The creation function that the class factory calls: a new object queried
// for `iid` (with an outer object, only its own IUnknown is handed out).
// Throws when the object cannot be made.
HRESULT CreatePravel(IUnknown* outer, REFIID iid, void** object);

}  // namespace pravel
