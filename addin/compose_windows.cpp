/*
 * Keeps the list of open compose windows and looks up a message's choice in it. Windows arrive
 * from the NewInspector event, from the scan in the constructor or from an outside call, and all
 * of these go through Window, which returns the known entry or has Follow make one. Each entry
 * reports its own Close to Closed, which removes it.
 */
#include "addin/compose_windows.h"

#include <algorithm>
#include <string>

#include "addin/event_arguments.h"
#include "hostapi/Outlook_TLB.h"
#include "shared/win/dispatch.h"
#include "shared/win/trace.h"

namespace pravel {
namespace {

constexpr char kFollowing[] = "following a compose window";

// The item a window shows, when it is a mail item being written; null otherwise.
ComPtr<IDispatch> ItemBeingWritten(IDispatch* inspector) {
  const Variant item = GetProperty(inspector, L"CurrentItem");
  IDispatch* object = AsDispatch(item);
  // Class is tested first, so an item that is not mail is never asked for Sent.
  if (AsLong(GetProperty(object, L"Class")) != olMail || AsBool(GetProperty(object, L"Sent"))) return nullptr;
  return ComPtr<IDispatch>::Borrow(object);
}

}  // namespace

ComposeWindows::ComposeWindows(IDispatch* application, bool buttons) : buttons_(buttons) {
  try {
    const Variant inspectors = GetProperty(application, L"Inspectors");
    inspectors_ = ComPtr<IDispatch>::Borrow(AsDispatch(inspectors));
  } catch (...) {
    TraceCaught("reaching Outlook's Inspectors");
    return;
  }
  events_ = std::make_unique<ObjectEvents>(inspectors_.Get(), DIID_InspectorsEvents,
                                           [this](DISPID id, const DISPPARAMS& params) {
                                             if (id != DISPID_NewInspector) return;
                                             const VARIANT* window = EventArgument(params, 0);
                                             if (window) Window(ToDispatch(*window).Get());
                                           });
  // The windows open already are taken as new ones.
  try {
    // The subscription is already in place, so a window that opens during the scan is not missed;
    // one met twice is recognised by identity in Window and not added again.
    const long n = AsLong(GetProperty(inspectors_.Get(), L"Count"));
    // Outlook's collections count from 1, so the last index is n itself.
    for (long i = 1; i <= n; ++i) {
      const Variant window = CallMethod(inspectors_.Get(), L"Item", i);
      Window(AsDispatch(window));
    }
  } catch (...) {
    TraceCaught(kFollowing);
  }
}

ComposeWindows::~ComposeWindows() = default;

void ComposeWindows::UseRibbon() {
  // Cleared as well as the existing buttons, so that windows followed later get none either.
  buttons_ = false;
  for (const auto& window : windows_) window->RemoveButton();
}

MessageChoice ComposeWindows::ChoiceFor(IDispatch* item) const noexcept {
  const ComPtr<IUnknown> identity = ComPtr<IUnknown>::Query(item, IID_IUnknown);
  for (const auto& window : windows_) {
    if (window->Shows(identity.Get())) return window->Compressed() ? MessageChoice::Compress : MessageChoice::AsItIs;
  }
  return MessageChoice::FromSettings;
}

ComposeWindow* ComposeWindows::Window(IDispatch* inspector) noexcept {
  const ComPtr<IUnknown> identity = ComPtr<IUnknown>::Query(inspector, IID_IUnknown);
  if (!identity) return nullptr;
  for (const auto& window : windows_) {
    if (window->Is(identity.Get())) return window.get();
  }
  // Window also runs inside an event, so a failure to read the inspector ends here as null.
  try {
    return Follow(inspector);
  } catch (...) {
    TraceCaught(kFollowing);
    return nullptr;
  }
}

ComposeWindow* ComposeWindows::Follow(IDispatch* inspector) {
  const ComPtr<IDispatch> item = ItemBeingWritten(inspector);
  if (!item) return nullptr;
  windows_.push_back(
      std::make_unique<ComposeWindow>(inspector, item.Get(), [this](ComposeWindow& window) { Closed(window); }));
  // The list holds pointers, so this reference stays good even when the vector grows and moves its
  // elements.
  ComposeWindow& window = *windows_.back();
  // The window is in the list by now: without a button it is still followed and its choice still
  // counts.
  if (buttons_) AddButton(window, inspector);
  return &window;
}

void ComposeWindows::AddButton(ComposeWindow& window, IDispatch* inspector) {
  try {
    if (AsLong(GetProperty(inspector, L"EditorType")) == olEditorWord) return;
  } catch (...) {
    // Not knowing the editor, the button could land in Word's template.
    TraceCaught(kFollowing);
    return;
  }
  // The counter rises before use and is never set back, so the tags end in 1, 2, 3 and so on, even
  // after earlier windows have closed.
  window.AddButton(L"Pravel Compress Attachments " + std::to_wstring(++tags_));
}

void ComposeWindows::Closed(ComposeWindow& window) {
  auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w.get() == &window; });
  if (it == windows_.end()) return;
  // Out of the list first, so that nothing finds it while it goes.
  std::unique_ptr<ComposeWindow> closing = std::move(*it);
  // This drops only the emptied slot; the window itself is destroyed when `closing` goes out of
  // scope, after the list is whole again.
  windows_.erase(it);
}

}  // namespace pravel
