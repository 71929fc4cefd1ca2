#pragma once
// The events of one Outlook or Office object (the Inspectors collection, a
// window, a command-bar button), delivered to one handler: advised at the
// object's connection point on construction, unadvised on destruction. A
// failed Advise is silent: no events come.
#include <oaidl.h>

#include <functional>

#include "addin/uOutlookEvents.h"

namespace pravel {

class ObjectEvents final : public TOutlookServer {
 public:
  // Gets each event with its arguments as they came. It may destroy the
  // ObjectEvents it came through.
  using Handler = std::function<void(DISPID id, const DISPPARAMS& params)>;

  ObjectEvents(IDispatch* object, const IID& events, Handler handler);
  ~ObjectEvents() override;

 private:
  void DispatchEvent(DISPID id, const DISPPARAMS& params) override;

  Handler handler_;
};

}  // namespace pravel
