#pragma once
// Outlook's Application events, delivered to the add-in. TOutlookServer
// attaches to the Application object that Outlook handed over (it never
// creates or looks one up) and keeps an event sink advised at its connection
// point; TOutlookApplication turns each ApplicationEvents call into a call of
// the handler in that event's slot, with the arguments in typed form.
#include <oaidl.h>

#include <cstdint>
#include <functional>

#include "addin/event_sink.h"
#include "hostapi/Outlook_TLB.h"
#include "shared/win/com_ptr.h"

namespace pravel {

// A derived class receives each event through EventTarget::DispatchEvent.
class TOutlookServer : private EventTarget {
 public:
  TOutlookServer(const TOutlookServer&) = delete;
  TOutlookServer& operator=(const TOutlookServer&) = delete;
  virtual ~TOutlookServer();

  // Detaches first, then keeps a reference to `application` and advises the
  // sink at its connection point. A failure there is silent: no events come.
  void Attach(IDispatch* application);
  // Unadvises (when advised) and releases the object; nothing when detached.
  // When Unadvise fails the cookie is kept, and Outlook keeps the sink.
  void Detach();

 protected:
  // `events`: the event interface that the sink answers and advises for.
  explicit TOutlookServer(const IID& events);
  // Detaches and cuts the sink off, so that a call still reaching it (Outlook
  // keeps it after a failed Unadvise) goes to no handler. A derived class
  // calls it first in its destructor, while its handlers still exist.
  void Close();

 private:
  void ConnectEvents();
  void DisconnectEvents();

  IID events_;
  ComPtr<IDispatch> application_;
  DWORD cookie_ = 0;
  ComPtr<EventSink> sink_;
};

class TOutlookApplication final : public TOutlookServer {
 public:
  // Attached and advised on return; every slot is empty.
  explicit TOutlookApplication(IDispatch* application);
  ~TOutlookApplication() override;

  // Handler slots: an empty one ignores its event whole. Interface arguments
  // are lent for the call; a handler that keeps one takes its own reference.
  // Cancel is 16 bits: 0 is false, anything else true.
  std::function<void(TOutlookApplication& sender, IDispatch* item, int16_t& cancel)> OnItemSend;
  std::function<void(TOutlookApplication& sender)> OnQuit;
  std::function<void(TOutlookApplication& sender)> OnStartup;
  std::function<void(TOutlookApplication& sender)> OnNewMail;
  std::function<void(TOutlookApplication& sender, PropertyPages* pages)> OnOptionsPagesAdd;
  std::function<void(TOutlookApplication& sender, IDispatch* item)> OnReminder;

 private:
  void DispatchEvent(DISPID id, const DISPPARAMS& params) override;
};

}  // namespace pravel
