#pragma once
// The compose windows of one connection: the add-in follows
// Application.Inspectors (NewInspector) and each window in which a mail
// item is being written (Class olMail, Sent false), from the moment it opens,
// or from the connection for windows open already, to its Close. Before the
// Ribbon (Outlook 2000 to 2003) each such window gets its "Compress
// Attachments" button, except those with Word as their editor: Word's
// command bars are shared by all of its windows, so every window would show
// every other window's button. In a host that asked for the Ribbon there is
// no button: one control, never two.
#include <oaidl.h>

#include <memory>
#include <vector>

#include "addin/compose_window.h"
#include "addin/message_choice.h"
#include "addin/object_events.h"
#include "shared/win/com_ptr.h"

namespace pravel {

class ComposeWindows {
 public:
  // A failure to reach the Inspectors is traced; no window is then followed.
  ComposeWindows(IDispatch* application, bool buttons);
  // Lets go of every window (its button deleted, its events unadvised),
  // then unadvises from the Inspectors.
  ~ComposeWindows();
  ComposeWindows(const ComposeWindows&) = delete;
  ComposeWindows& operator=(const ComposeWindows&) = delete;

  // The Ribbon shows the choice from now on: the buttons go.
  void UseRibbon();

  // The choice of the window whose item `item` is, by COM identity;
  // FromSettings when no window has it. Never raises.
  MessageChoice ChoiceFor(IDispatch* item) const noexcept;
  // The window `inspector`, followed from now on if it was not; null when it
  // shows no message being written. Never raises.
  ComposeWindow* Window(IDispatch* inspector) noexcept;

 private:
  ComposeWindow* Follow(IDispatch* inspector);
  void Closed(ComposeWindow& window);
  void AddButton(ComposeWindow& window, IDispatch* inspector);

  bool buttons_;
  unsigned long tags_ = 0;
  ComPtr<IDispatch> inspectors_;
  std::unique_ptr<ObjectEvents> events_;
  // Gone before the Inspectors' events.
  std::vector<std::unique_ptr<ComposeWindow>> windows_;
};

}  // namespace pravel
