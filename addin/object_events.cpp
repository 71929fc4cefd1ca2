#include "addin/object_events.h"

namespace pravel {

ObjectEvents::ObjectEvents(IDispatch* object, const IID& events, Handler handler)
    : TOutlookServer(events), handler_(std::move(handler)) {
  Attach(object);
}

ObjectEvents::~ObjectEvents() { Close(); }

void ObjectEvents::DispatchEvent(DISPID id, const DISPPARAMS& params) {
  // From a copy, which outlives this object should the handler destroy it.
  const Handler handler = handler_;
  handler(id, params);
}

}  // namespace pravel
