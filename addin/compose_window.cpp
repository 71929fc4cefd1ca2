/*
 * Holds the compress choice of one message window and keeps it in step in three places: the
 * member, the item and the button. The constructor reads the starting choice and subscribes to the
 * window's events; later changes go through Choose, whether a button click or outside code starts
 * them.
 */
#include "addin/compose_window.h"

#include "addin/message_choice.h"
#include "hostapi/Outlook_TLB.h"
#include "shared/win/trace.h"

namespace pravel {

ComposeWindow::ComposeWindow(IDispatch* inspector, IDispatch* item, std::function<void(ComposeWindow&)> closed)
    : inspector_(ComPtr<IDispatch>::Borrow(inspector)),
      inspectorIdentity_(ComPtr<IUnknown>::Query(inspector, IID_IUnknown)),
      item_(ComPtr<IDispatch>::Borrow(item)),
      itemIdentity_(ComPtr<IUnknown>::Query(item, IID_IUnknown)),
      compressed_(KeptChoice(item).value_or(CompressesByDefault())) {
  events_ = std::make_unique<ObjectEvents>(inspector, DIID_InspectorEvents,
                                           [this, closed = std::move(closed)](DISPID id, const DISPPARAMS&) {
                                             // The callback may destroy this object, so nothing
                                             // may use it after this call.
                                             if (id == DISPID_InspectorClose) closed(*this);
                                           });
}

ComposeWindow::~ComposeWindow() = default;

// COM promises a stable pointer only for IUnknown, so callers must pass the result of a query for
// IID_IUnknown.
bool ComposeWindow::Is(IUnknown* inspector) const { return inspector && inspector == inspectorIdentity_.Get(); }

bool ComposeWindow::Shows(IUnknown* item) const { return item && item == itemIdentity_.Get(); }

void ComposeWindow::Choose(bool compressed) {
  compressed_ = compressed;
  // Each step has its own try: an item that refuses the choice does not stop the button from
  // showing it.
  try {
    KeepChoice(item_.Get(), compressed);
  } catch (...) {
    TraceCaught("keeping the message's choice on the item");
  }
  if (!button_) return;
  try {
    button_->Show(compressed);
  } catch (...) {
    TraceCaught("showing the message's choice on its button");
  }
}

void ComposeWindow::AddButton(const std::wstring& tag) {
  if (button_) return;
  try {
    button_ = std::make_unique<CompressButton>(inspector_.Get(), tag, compressed_, [this] { Choose(!compressed_); });
  } catch (...) {
    TraceCaught("adding the Compress Attachments button");
  }
}

}  // namespace pravel
