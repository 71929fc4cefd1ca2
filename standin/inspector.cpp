/*
 * Answers a window's three read-only properties and raises its events. The command bars are either
 * Word's, passed in and not owned, or a set made here. Closed lets the item go and retires the
 * window, after which HostObject::Invoke refuses calls before they reach Call; that is why Call
 * uses the item without a null check.
 */
#include "standin/inspector.h"

#include "hostapi/Outlook_TLB.h"

namespace pravel::standin {
namespace {

enum : DISPID { kCurrentItem = 1, kCommandBars, kEditorType };

}  // namespace

// Members initialise in the order the class declares them: item_ before composing_, which reads
// it, and ownBars_ before bars_. composing_ is fixed here and does not follow a later change of
// Sent.
Inspector::Inspector(HostState& host, ComPtr<MailItem> item, long editorType, CommandBars* wordBars,
                     bool offersCommandBars)
    : HostObject(host, "Inspector",
                 {{L"CurrentItem", kCurrentItem}, {L"CommandBars", kCommandBars}, {L"EditorType", kEditorType}}),
      item_(std::move(item)),
      editorType_(editorType),
      composing_(!item_->Sent()),
      ownBars_(wordBars ? nullptr : std::make_unique<CommandBars>(host)),
      bars_(wordBars ? wordBars : ownBars_.get()),
      offersCommandBars_(offersCommandBars),
      events_(AddEvents(DIID_InspectorEvents)) {}

std::vector<CommandBarButton*> Inspector::Buttons() const {
  const CommandBar* standard = bars_->Find("Standard");
  return standard->Buttons();
}

// Word's shared bars are left out; Inspectors adds them once for all windows.
long Inspector::AllReferences() const { return References() + (ownBars_ ? ownBars_->AllReferences() : 0); }

HRESULT Inspector::RaiseActivate() { return events_.Fire(DISPID_InspectorActivate, {}); }
HRESULT Inspector::RaiseClose() { return events_.Fire(DISPID_InspectorClose, {}); }

void Inspector::Closed() {
  item_.Reset();
  // Shared bars are left alone, since other windows may still show them.
  if (ownBars_) {
    for (const auto& bar : ownBars_->Bars()) bar->RemoveAll();
  }
  Retire();
}

bool Inspector::Offers(DISPID id) const { return id != kCommandBars || offersCommandBars_; }

HRESULT Inspector::Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) {
  if (!IsPropertyGet(flags)) return DISP_E_MEMBERNOTFOUND;
  if (params.cArgs != 0) return DISP_E_BADPARAMCOUNT;
  switch (id) {
    case kCurrentItem:
      // ReturnObject takes over this reference, or releases it when `result` is null.
      item_->AddRef();
      ReturnObject(result, item_.Get());
      return S_OK;
    case kCommandBars:
      bars_->AddRef();
      ReturnObject(result, bars_->Dispatch());
      return S_OK;
    case kEditorType:
      ReturnLong(result, editorType_);
      return S_OK;
  }
  return DISP_E_MEMBERNOTFOUND;
}

}  // namespace pravel::standin
