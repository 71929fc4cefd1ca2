/*
 * Connects a sink to an Application object's connection point and turns the raw event calls into
 * calls of typed handlers. The constructor creates the sink, Attach advises it, and DispatchEvent
 * picks a slot by DISPID and unpacks the arguments. Close ends both the connection and the sink's
 * link to this object, and may run twice.
 */
#include "addin/uOutlookEvents.h"

#include <ocidl.h>

#include "addin/event_arguments.h"
#include "shared/win/com_error.h"

namespace pravel {

TOutlookServer::TOutlookServer(const IID& events) : events_(events), sink_(EventSink::Create(events, *this)) {}

TOutlookServer::~TOutlookServer() { Close(); }

void TOutlookServer::Close() {
  Detach();
  if (sink_) {
    sink_->CutOff();
    sink_.Reset();
  }
}

void TOutlookServer::Attach(IDispatch* application) {
  Detach();
  application_ = ComPtr<IDispatch>::Borrow(application);
  ConnectEvents();
}

void TOutlookServer::Detach() {
  if (!application_) return;
  DisconnectEvents();
  application_.Reset();
}

void TOutlookServer::ConnectEvents() {
  auto container = ComPtr<IConnectionPointContainer>::Query(application_.Get());
  if (!container) return;
  ComPtr<IConnectionPoint> point;
  if (FAILED(container->FindConnectionPoint(events_, point.Put())) || !point) return;
  DWORD cookie = 0;
  if (SUCCEEDED(point->Advise(static_cast<IDispatch*>(sink_.Get()), &cookie))) cookie_ = cookie;
}

void TOutlookServer::DisconnectEvents() {
  // Zero means not advised: ConnectEvents stores a cookie only when Advise succeeds.
  if (cookie_ == 0) return;
  auto container = ComPtr<IConnectionPointContainer>::Query(application_.Get());
  if (!container) return;
  ComPtr<IConnectionPoint> point;
  if (FAILED(container->FindConnectionPoint(events_, point.Put())) || !point) return;
  if (SUCCEEDED(point->Unadvise(cookie_))) cookie_ = 0;
}

TOutlookApplication::TOutlookApplication(IDispatch* application) : TOutlookServer(DIID_ApplicationEvents) {
  Attach(application);
}

// Left to the base destructor alone, Close would run after the slots are gone. The base's own call
// then finds nothing left to do.
TOutlookApplication::~TOutlookApplication() { Close(); }

void TOutlookApplication::DispatchEvent(DISPID id, const DISPPARAMS& params) {
  // Each handler runs from a copy of its slot, so that it may destroy this
  // object (say, by disconnecting the add-in) without ending its own call.
  switch (id) {
    case DISPID_ItemSend: {
      auto handler = OnItemSend;
      if (!handler) return;
      VARIANT* item = EventArgument(params, 0);
      VARIANT* cancel = EventArgument(params, 1);
      if (!item || !cancel) return;
      // The handler sees 1 or 0 and may write any value: -1, as HandleItemSend sets it, goes back
      // as true. If the handler throws, Cancel is not written.
      int16_t flag = ReadCancel(*cancel) ? 1 : 0;
      ComPtr<IDispatch> object = ToDispatch(*item);
      handler(*this, object.Get(), flag);
      WriteCancel(*cancel, flag != 0);
      return;
    }
    case DISPID_NewMail:
    case DISPID_Startup:
    case DISPID_Quit: {
      // These three events carry no arguments, so they share one path.
      auto handler = id == DISPID_NewMail ? OnNewMail : id == DISPID_Startup ? OnStartup : OnQuit;
      if (handler) handler(*this);
      return;
    }
    case DISPID_Reminder: {
      auto handler = OnReminder;
      if (!handler) return;
      VARIANT* item = EventArgument(params, 0);
      if (!item) return;
      ComPtr<IDispatch> object = ToDispatch(*item);
      handler(*this, object.Get());
      return;
    }
    case DISPID_OptionsPagesAdd: {
      auto handler = OnOptionsPagesAdd;
      if (!handler) return;
      VARIANT* argument = EventArgument(params, 0);
      if (!argument) return;
      ComPtr<PropertyPages> pages;
      // When ToInterface gives null, the handler still runs, with null pages; an object that is
      // not a PropertyPages raises a type mismatch instead.
      if (ComPtr<IUnknown> object = ToInterface(*argument)) {
        pages = ComPtr<PropertyPages>::Query(object.Get(), IID_PropertyPages);
        if (!pages) throw ComError(DISP_E_TYPEMISMATCH);
      }
      handler(*this, pages.Get());
      return;
    }
    default:
      return;
  }
}

}  // namespace pravel
