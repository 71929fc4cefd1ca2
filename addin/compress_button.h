#pragma once
// The "Compress Attachments" button of one compose window in Outlook 2000 to
// 2003: a temporary button on the window's "Standard" command bar, icon and
// caption, down while the message will be compressed. Temporary, so that
// Office never saves it with its customizations (nor, for Word's bars, into
// Word's template). Office raises Click on every button that shares a tag,
// so each window's button has a tag of its own.
#include <oaidl.h>

#include <functional>
#include <memory>
#include <string>

#include "addin/object_events.h"
#include "shared/win/com_ptr.h"

namespace pravel {

class CompressButton {
 public:
  // Adds the button to the window's bar and advises on its Click, which
  // runs `clicked`. Throws ComError when the window has no command bars or
  // Office refuses a step; no button is then left behind.
  CompressButton(IDispatch* inspector, const std::wstring& tag, bool compressed, std::function<void()> clicked);
  // Unadvises and deletes the button; a failure is traced.
  ~CompressButton();
  CompressButton(const CompressButton&) = delete;
  CompressButton& operator=(const CompressButton&) = delete;

  // Shows the choice: down for compressed, up for as it is. Throws ComError.
  void Show(bool compressed);

 private:
  void Delete() noexcept;

  ComPtr<IDispatch> button_;
  std::unique_ptr<ObjectEvents> events_;
};

}  // namespace pravel
