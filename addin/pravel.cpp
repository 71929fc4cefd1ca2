/*
 * Builds the add-in's COM object and runs it between Outlook's connect and disconnect calls.
 * OnConnection makes the compose windows and then the event object, whose send handler asks those
 * windows for the message's choice; OnDisconnection drops the events first. The Ribbon's callbacks
 * find their compose window through the control's Context and read or set the choice there. A
 * query for IRibbonExtensibility sets a flag that the compose windows are told of, whether it
 * comes before or after the connection.
 */
#include "addin/pravel.h"

#include "addin/options_page_registration.h"
#include "addin/send_handler.h"
#include "addin/toggle_picture.h"
#include "hostapi/OstrelAPI.h"
#include "shared/win/boundary.h"
#include "shared/win/com_error.h"
#include "shared/win/own_type_library.h"

namespace pravel {
namespace {

// Outlook learns of a failure in IDTExtensibility2 from the HRESULT and the
// thread's error information, which names the add-in.
const boundary::AddInMethod kAddInMethod{IID_IPravel, kPravelProgId};
// The Ribbon's callbacks tell Office the same way.
const boundary::AddInMethod kRibbonCallback{IID_IPravelRibbon, kPravelProgId};

}  // namespace

ComPtr<IUnknown> TPravel::Create(IUnknown* outer) {
  // Both type infos are fetched before the constructor runs, so if either throws, no destructor
  // runs and FreePlugIns is not called without its LoadPlugIns.
  auto* created = new TPravel(outer, OwnTypeInfo(IID_IPravelRibbon), OwnTypeInfo(CLSID_Pravel));
  auto object = ComPtr<IUnknown>::Adopt(created->Unknown());
  // Once per object, right after construction: the destructor frees them.
  LoadPlugIns();
  return object;
}

HRESULT CreatePravel(IUnknown* outer, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // COM's aggregation rule: at creation an outer object may ask for IUnknown only, because it must
  // hold the inner object's own one to control its lifetime.
  if (outer && iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
  ComPtr<IUnknown> created = TPravel::Create(outer);
  if (outer) {
    *object = created.Detach();
    return S_OK;
  }
  // The query adds the caller's reference and `created` drops its own on return, so an interface
  // that is not supported leaves no object behind.
  return created->QueryInterface(iid, object);
}

TPravel::TPravel(IUnknown* outer, ComPtr<ITypeInfo> dispatchInfo, ComPtr<ITypeInfo> classInfo)
    : ComObject(outer),
      dispatchInfo_(std::move(dispatchInfo)),
      classInfo_(std::move(classInfo)) {}

TPravel::~TPravel() {
  FreePlugIns();
  // Without OnDisconnection the wrapper still unadvises and lets go of Outlook.
  events_.reset();
}

// Adds no reference to what it returns; InterfaceSupportsErrorInfo relies on that when it merely
// tests the result for null.
IUnknown* TPravel::FindInterface(REFIID riid) {
  if (riid == IID_IDispatch || riid == IID_IPravel || riid == IID_IPravelRibbon)
    return static_cast<IPravelRibbon*>(this);
  if (riid == IID_IRibbonExtensibility) {
    RibbonAsked();
    return static_cast<IRibbonExtensibility*>(&ribbon_);
  }
  if (riid == IID_IDTExtensibility2) return static_cast<IDTExtensibility2*>(this);
  if (riid == IID_ISupportErrorInfo) return static_cast<ISupportErrorInfo*>(this);
  if (riid == IID_IProvideClassInfo) return static_cast<IProvideClassInfo*>(this);
  return nullptr;
}

HRESULT TPravel::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 1;
  return S_OK;
}

HRESULT TPravel::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  // Index 0 is the only one, matching the count of 1 that GetTypeInfoCount gives.
  if (index != 0) return DISP_E_BADINDEX;
  *info = dispatchInfo_.Get();
  (*info)->AddRef();
  return S_OK;
}

HRESULT TPravel::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  return dispatchInfo_->GetIDsOfNames(names, count, ids);
}

HRESULT TPravel::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argumentError) {
  if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  // The type info calls through the vtable of the pointer it gets, so this must be the interface
  // that dispatchInfo_ describes, IPravelRibbon.
  return dispatchInfo_->Invoke(static_cast<IPravelRibbon*>(this), id, flags, params, result, exception,
                               argumentError);
}

HRESULT TPravel::OnConnection(IDispatch* Application, ext_ConnectMode, IDispatch*, SAFEARRAY**) {
  return AtBoundary("OnConnection", kAddInMethod, [&] {
    application_ = Variant(Application);
    // A second connection replaces the first, which unadvises and lets go of its windows.
    events_.reset();
    // Dropped before the new set is made: assigning alone would build the new windows while the
    // old ones still exist.
    windows_.reset();
    windows_ = std::make_unique<ComposeWindows>(Application, !ribbonAsked_);
    auto events = std::make_unique<TOutlookApplication>(Application);
    events->OnOptionsPagesAdd = [](TOutlookApplication&, PropertyPages* pages) { AddOptionsPage(pages); };
    // The handler holds a bare `this`, so events_ must not outlive the object.
    events->OnItemSend = [this](TOutlookApplication&, IDispatch* item, int16_t& cancel) {
      HandleItemSend(item, cancel, windows_ ? windows_->ChoiceFor(item) : MessageChoice::FromSettings);
    };
    events_ = std::move(events);
  });
}

HRESULT TPravel::OnDisconnection(ext_DisconnectMode, SAFEARRAY**) {
  return AtBoundary("OnDisconnection", kAddInMethod, [&] {
    events_.reset();
    windows_.reset();
    application_.Clear();
  });
}

// Before the connection the flag waits for OnConnection to pass it on; afterwards UseRibbon tells
// the windows already followed. It is never set back, so a later connection starts with it too.
void TPravel::RibbonAsked() {
  ribbonAsked_ = true;
  if (windows_) windows_->UseRibbon();
}

ComposeWindow& TPravel::WindowOf(IDispatch* control) {
  auto ribbonControl = ComPtr<IRibbonControl>::Query(control, IID_IRibbonControl);
  if (!ribbonControl) throw ComError(E_INVALIDARG, "The Ribbon passed no control");
  ComPtr<IDispatch> context;
  Check(ribbonControl->get_Context(context.Put()));
  // While not connected windows_ is null, and the callback fails with the same E_INVALIDARG as for
  // a control on some other window.
  ComposeWindow* window = windows_ ? windows_->Window(context.Get()) : nullptr;
  if (!window) throw ComError(E_INVALIDARG, "The control is on no window of a message being written");
  return *window;
}

HRESULT TPravel::GetCompressPressed(IDispatch* control, VARIANT_BOOL* pressed) {
  if (!pressed) return E_POINTER;
  *pressed = VARIANT_FALSE;
  return AtBoundary("GetCompressPressed", kRibbonCallback,
                    [&] { *pressed = WindowOf(control).Compressed() ? VARIANT_TRUE : VARIANT_FALSE; });
}

HRESULT TPravel::OnCompressAction(IDispatch* control, VARIANT_BOOL pressed) {
  // Compared with VARIANT_FALSE, so 1 counts as pressed just as VARIANT_TRUE (-1) does.
  return AtBoundary("OnCompressAction", kRibbonCallback,
                    [&] { WindowOf(control).Choose(pressed != VARIANT_FALSE); });
}

HRESULT TPravel::GetCompressImage(IDispatch*, IDispatch** image) {
  if (!image) return E_POINTER;
  *image = nullptr;
  // Detach passes the picture's reference to Office, which must release it.
  return AtBoundary("GetCompressImage", kRibbonCallback, [&] { *image = TogglePicture().Detach(); });
}

HRESULT TPravel::OnAddInsUpdate(SAFEARRAY**) { return S_OK; }
HRESULT TPravel::OnStartupComplete(SAFEARRAY**) { return S_OK; }
HRESULT TPravel::OnBeginShutdown(SAFEARRAY**) { return S_OK; }

HRESULT TPravel::InterfaceSupportsErrorInfo(REFIID riid) {
  // The interfaces of this object, not those an aggregating object adds.
  // IRibbonExtensibility is answered without FindInterface: finding it is
  // what tells the add-in that the host shows the Ribbon.
  return riid == IID_IUnknown || riid == IID_IRibbonExtensibility || FindInterface(riid) ? S_OK : S_FALSE;
}

HRESULT TPravel::GetClassInfo(ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = classInfo_.Get();
  (*info)->AddRef();
  return S_OK;
}

}  // namespace pravel
