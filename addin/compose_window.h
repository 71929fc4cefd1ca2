#pragma once
// One window in which a message is being written, from NewInspector to its
// Close: the window, its item, the message's choice and, in Outlook 2000 to
// 2003, the window's "Compress Attachments" button. A click or a press of
// the Ribbon's toggle flips the choice of this message only.
#include <oaidl.h>

#include <functional>
#include <memory>
#include <string>

#include "addin/compress_button.h"
#include "addin/object_events.h"
#include "shared/win/com_ptr.h"

namespace pravel {

class ComposeWindow {
 public:
  // Advises on the window's events; `closed` runs at its Close, and may
  // destroy this object. The choice starts as the item keeps it, else from
  // the settings.
  ComposeWindow(IDispatch* inspector, IDispatch* item, std::function<void(ComposeWindow&)> closed);
  // Deletes the button, unadvises and lets go of the window and its item.
  ~ComposeWindow();
  ComposeWindow(const ComposeWindow&) = delete;
  ComposeWindow& operator=(const ComposeWindow&) = delete;

  // Whether the window is `inspector`, and whether it shows `item`, by COM identity.
  bool Is(IUnknown* inspector) const;
  bool Shows(IUnknown* item) const;

  bool Compressed() const { return compressed_; }
  // The user's choice: kept on the item where Outlook can, and shown on the
  // button.
  void Choose(bool compressed);

  // Puts the button on the window's bar, with `tag` as its own. A window
  // whose bars Office refuses stays without one; the failure is traced.
  void AddButton(const std::wstring& tag);
  void RemoveButton() { button_.reset(); }

 private:
  ComPtr<IDispatch> inspector_;
  ComPtr<IUnknown> inspectorIdentity_;
  ComPtr<IDispatch> item_;
  ComPtr<IUnknown> itemIdentity_;
  bool compressed_;
  std::unique_ptr<ObjectEvents> events_;
  // Gone before the window's events and the window itself.
  std::unique_ptr<CompressButton> button_;
};

}  // namespace pravel
