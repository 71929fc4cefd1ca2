/*
 * Keeps the list of windows and carries saved buttons from one window to the next. all_ owns the
 * windows and only grows, while open_ points at those still open and is what Count and Item answer
 * from. Remove and EndWord put lasting buttons into saved_, and Add copies those marked "Outlook"
 * onto a new window's own Standard bar.
 */
#include "standin/inspectors.h"

#include <algorithm>

#include "hostapi/Outlook_TLB.h"

namespace pravel::standin {
namespace {

enum : DISPID { kCount = 1, kItem };

long EditorFor(long bodyFormat) {
  switch (bodyFormat) {
    case kHtmlBody: return olEditorHTML;
    case kRichTextBody: return olEditorRTF;
  }
  return olEditorText;
}

}  // namespace

Inspectors::Inspectors(HostState& host)
    : HostObject(host, "Inspectors", {{L"Count", kCount}, {L"Item", kItem}}),
      events_(AddEvents(DIID_InspectorsEvents)),
      wordBars_(host) {}

std::vector<CommandBarButton*> Inspectors::AllButtons() const {
  std::vector<CommandBarButton*> buttons;
  auto collect = [&buttons](const CommandBars& bars) {
    for (const auto& bar : bars.Bars()) {
      for (CommandBarButton* b : bar->Made()) buttons.push_back(b);
    }
  };
  collect(wordBars_);
  for (const auto& i : all_) {
    // Word's bars were collected above, so windows that share them are skipped, or their buttons
    // would be listed once per window.
    if (i->Bars() && i->Bars() != &wordBars_) collect(*i->Bars());
  }
  return buttons;
}

long Inspectors::AllReferences() const {
  long references = References() + wordBars_.AllReferences();
  for (const auto& i : all_) references += i->AllReferences();
  return references;
}

Inspector& Inspectors::Add(ComPtr<MailItem> item, InspectorOptions options) {
  // An editor type given in the options wins. With 0, k2007 gives olEditorWord, and another
  // version with an HTML item gives olEditorHTML. The body format must be read before the item is
  // moved below.
  const long editor = options.editorType     ? options.editorType
                      : host_.version == OutlookVersion::k2007 ? olEditorWord
                                                               : EditorFor(item->BodyFormat());
  // Word's own command bars stand in for the window's only where Word was
  // a separate e-mail editor.
  const bool word = editor == olEditorWord && host_.version != OutlookVersion::k2007;
  // The window is allocated on its own, so the pointers in open_ stay valid when all_ grows.
  all_.push_back(std::make_unique<Inspector>(host_, std::move(item), editor, word ? &wordBars_ : nullptr,
                                             options.commandBars));
  Inspector& inspector = *all_.back();
  if (!word && options.commandBars) {
    CommandBar& standard = *inspector.Bars()->Find("Standard");
    for (const SavedButton& saved : saved_) {
      if (saved.where != "Outlook") continue;
      // The position counts from 1: with two buttons on the bar, the copy is asked for at 3, the
      // end.
      CommandBarButton& copy = standard.AddButton(static_cast<long>(standard.Buttons().size()) + 1, false);
      copy.Restore(saved.caption, saved.tag);
    }
  }
  open_.push_back(&inspector);
  return inspector;
}

HRESULT Inspectors::RaiseNewInspector(Inspector& inspector) {
  VARIANT argument;
  // The VARIANT borrows the window without adding a reference, so it is not cleared afterwards.
  argument.vt = VT_DISPATCH;
  argument.pdispVal = inspector.Dispatch();
  return events_.Fire(DISPID_NewInspector, {&argument, 1});
}

void Inspectors::Remove(Inspector& inspector) {
  open_.erase(std::remove(open_.begin(), open_.end(), &inspector), open_.end());
  // Saving must come before Closed, which empties the window's own bars.
  if (inspector.Bars() && inspector.Bars() != &wordBars_) SaveLasting(*inspector.Bars(), "Outlook");
  inspector.Closed();
}

void Inspectors::EndWord() {
  // Saved first, because RemoveAll takes the buttons off the bars that SaveLasting reads.
  SaveLasting(wordBars_, "Word");
  for (const auto& bar : wordBars_.Bars()) bar->RemoveAll();
}

void Inspectors::SaveLasting(const CommandBars& bars, const char* where) {
  for (const auto& bar : bars.Bars()) {
    for (const CommandBarButton* b : bar->Buttons()) {
      if (!b->Temporary()) saved_.push_back({where, b->Caption(), b->Tag()});
    }
  }
}

HRESULT Inspectors::Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) {
  if (!IsPropertyGet(flags)) return DISP_E_MEMBERNOTFOUND;
  if (id == kCount) {
    ReturnLong(result, static_cast<long>(open_.size()));
    return S_OK;
  }
  long index = 0;
  if (HRESULT hr = ItemIndex(params, index); FAILED(hr)) return hr;
  // Item counts from 1: with two windows open, 1 gives open_[0] and 3 is a bad index.
  if (index < 1 || index > static_cast<long>(open_.size())) return DISP_E_BADINDEX;
  Inspector* inspector = open_[index - 1];
  inspector->AddRef();
  ReturnObject(result, inspector->Dispatch());
  return S_OK;
}

}  // namespace pravel::standin
