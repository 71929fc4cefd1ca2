#pragma once
// Outlook's Inspectors collection: the windows open now (Count, Item(index
// 1..Count)) and InspectorsEvents' NewInspector. It owns every window it ever
// had, closed ones too, and Word's command bars, which all windows with Word
// as their editor share in Outlook 2000 and 2002.
//
// Buttons made lasting (Controls.Add without Temporary) are what Outlook
// saves with its customizations: one left on a window of its own when the
// window closes comes back on every later window's bar (a copy, with no
// sinks); one left on Word's bars when Outlook quits is saved into Word's
// template. Both are listed as Saved.
#include <memory>
#include <string>
#include <vector>

#include "standin/command_bars.h"
#include "standin/host_object.h"
#include "standin/inspector.h"
#include "standin/mail_item.h"

namespace pravel::standin {

// What a window is like, for Application::OpenInspector.
struct InspectorOptions {
  // Inspector.EditorType; 0: as Outlook makes it, Word in Outlook 2007, else
  // the one for the item's body format.
  long editorType = 0;
  // False: the window has no CommandBars member, as in an Outlook without them.
  bool commandBars = true;
};

// A button that Outlook saved with its customizations.
struct SavedButton {
  // "Outlook" (the windows' own bars) or "Word" (Word's template).
  std::string where;
  std::string caption;
  std::string tag;
};

class Inspectors final : public HostObject {
 public:
  explicit Inspectors(HostState& host);

  ConnectionPoint& Events() { return events_; }
  // The windows open now, in the order they opened.
  const std::vector<Inspector*>& Open() const { return open_; }
  CommandBars& WordBars() { return wordBars_; }
  // Every button of every window's bars and of Word's, deleted ones too.
  std::vector<CommandBarButton*> AllButtons() const;
  const std::vector<SavedButton>& Saved() const { return saved_; }
  // References held outside on the collection, every window and every bar.
  long AllReferences() const;

  // Makes the window and lists it; raises nothing.
  Inspector& Add(ComPtr<MailItem> item, InspectorOptions options);
  HRESULT RaiseNewInspector(Inspector& inspector);
  // Takes the window off the list and lets it go.
  void Remove(Inspector& inspector);
  // Word quits with Outlook: temporary buttons on its bars go, lasting ones
  // are saved into its template.
  void EndWord();

 private:
  HRESULT Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) override;
  // Saves the lasting buttons still on `bars`.
  void SaveLasting(const CommandBars& bars, const char* where);

  ConnectionPoint& events_;
  CommandBars wordBars_;
  std::vector<std::unique_ptr<Inspector>> all_;
  std::vector<Inspector*> open_;
  std::vector<SavedButton> saved_;
};

}  // namespace pravel::standin
