/*
 * Adds a button to a window's command bar through late-bound calls and passes its clicks to a
 * callback. A click does not change the button's look here: the callback's owner decides on the
 * new state and calls Show. The event subscription has to end before the button is deleted, an
 * order the destructor keeps.
 */
#include "addin/compress_button.h"

#include "addin/compose_ribbon.h"
#include "hostapi/Office_TLB.h"
#include "shared/win/com_error.h"
#include "shared/win/dispatch.h"
#include "shared/win/trace.h"

namespace pravel {
namespace {

// CommandBars("Standard").Controls.Add(msoControlButton, , , , Temporary:=True)
ComPtr<IDispatch> AddTemporaryButton(IDispatch* inspector) {
  // Each Variant holds the object that the next call is made on, so all of them stay alive to the
  // end of the chain.
  const Variant bars = GetProperty(inspector, L"CommandBars");
  const Variant standard = CallMethod(AsDispatch(bars), L"Item", Variant::FromWide(L"Standard"));
  const Variant controls = GetProperty(AsDispatch(standard), L"Controls");
  // The arguments are positional: the three missing ones stand for Id, Parameter and Before, so
  // that True lands on Temporary.
  const Variant button = CallMethod(AsDispatch(controls), L"Add", Variant(msoControlButton), Variant::Missing(),
                                    Variant::Missing(), Variant::Missing(), Variant::FromBool(true));
  return ComPtr<IDispatch>::Borrow(AsDispatch(button));
}

}  // namespace

CompressButton::CompressButton(IDispatch* inspector, const std::wstring& tag, bool compressed,
                               std::function<void()> clicked)
    : button_(AddTemporaryButton(inspector)) {
  try {
    PutProperty(button_.Get(), L"Caption", Variant::FromWide(ribbon::kCompressCaption));
    PutProperty(button_.Get(), L"Style", Variant(msoButtonIconAndCaption));
    PutProperty(button_.Get(), L"Tag", Variant::FromWide(tag));
    Show(compressed);
    events_ = std::make_unique<ObjectEvents>(button_.Get(), DIID__CommandBarButtonEvents,
                                             [clicked = std::move(clicked)](DISPID id, const DISPPARAMS&) {
                                               if (id == DISPID_Click) clicked();
                                             });
  } catch (...) {
    // The destructor does not run for a constructor that throws, so the button already added must
    // be deleted here.
    Delete();
    throw;
  }
}

CompressButton::~CompressButton() {
  events_.reset();
  Delete();
}

void CompressButton::Show(bool compressed) {
  PutProperty(button_.Get(), L"State", Variant(compressed ? msoButtonDown : msoButtonUp));
}

void CompressButton::Delete() noexcept {
  try {
    CallMethod(button_.Get(), L"Delete");
  } catch (...) {
    TraceCaught("deleting the Compress Attachments button");
  }
  // Reached after a failed Delete too, so the reference is dropped either way.
  button_.Reset();
}

}  // namespace pravel
