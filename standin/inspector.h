#pragma once
// A window showing one item, as Outlook's Inspector: CurrentItem, CommandBars
// and EditorType, late-bound by name, and InspectorEvents (Activate, Close).
// A window with Word as its editor in Outlook 2000 and 2002 answers with
// Word's command bars, shared among all such windows; any other window has
// bars of its own, which go with it. Once closed, the window has let its item
// go and fails every call.
#include <memory>
#include <vector>

#include "shared/win/com_ptr.h"
#include "standin/command_bars.h"
#include "standin/host_object.h"
#include "standin/mail_item.h"

namespace pravel::standin {

class Inspector final : public HostObject {
 public:
  // `wordBars`: Word's shared command bars, or null for bars of the window's
  // own. Without `offersCommandBars` the window has no CommandBars member, as
  // in an Outlook without command bars.
  Inspector(HostState& host, ComPtr<MailItem> item, long editorType, CommandBars* wordBars, bool offersCommandBars);

  // The item shown; null once the window is closed.
  MailItem* Item() const { return item_.Get(); }
  long EditorType() const { return editorType_; }
  bool IsOpen() const { return !Retired(); }
  // Whether the window is for writing the item (Sent false), not for reading it.
  bool Composing() const { return composing_; }
  // The window's command bars; null when it has none.
  CommandBars* Bars() const { return offersCommandBars_ ? bars_ : nullptr; }
  // The buttons on its "Standard" bar now; for Word's bars, those that every
  // Word window shows.
  std::vector<CommandBarButton*> Buttons() const;
  ConnectionPoint& Events() { return events_; }
  // References held outside on the window and on its own command bars.
  long AllReferences() const;

  HRESULT RaiseActivate();
  HRESULT RaiseClose();
  // The window is gone: its item released, its own bars emptied.
  void Closed();

 private:
  HRESULT Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) override;
  bool Offers(DISPID id) const override;

  ComPtr<MailItem> item_;
  long editorType_;
  bool composing_;
  std::unique_ptr<CommandBars> ownBars_;
  CommandBars* bars_;
  bool offersCommandBars_;
  ConnectionPoint& events_;
};

}  // namespace pravel::standin
