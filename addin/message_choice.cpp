/*
 * Takes a message's starting choice from the settings and reads or writes its own choice through a
 * named property on the item.
 */
#include "addin/message_choice.h"

#include "addin/archive_type.h"
#include "addin/item_access.h"
#include "shared/settings.h"
#include "shared/win/com_error.h"
#include "shared/win/dispatch.h"

namespace pravel {
namespace {

// An Outlook before 2007 has no PropertyAccessor: it answers that it knows
// no such member.
bool WithoutPropertyAccessor(const ComError& e) {
  return e.hr() == DISP_E_UNKNOWNNAME || e.hr() == DISP_E_MEMBERNOTFOUND;
}

}  // namespace

bool CompressesByDefault() { return ReadArchiveType() != settings::kDontCompress; }

std::optional<bool> KeptChoice(IDispatch* item) { return item::BoolProperty(item, kChoiceProperty); }

void KeepChoice(IDispatch* item, bool compress) {
  Variant accessor;
  try {
    // Only this lookup is inside the try. The two "no such member" codes end quietly with nothing
    // kept; any other error, and any from SetProperty below, reaches the caller.
    accessor = GetProperty(item, L"PropertyAccessor");
  } catch (const ComError& e) {
    if (WithoutPropertyAccessor(e)) return;
    throw;
  }
  CallMethod(AsDispatch(accessor), L"SetProperty", Variant::FromWide(kChoiceProperty), Variant::FromBool(compress));
}

}  // namespace pravel
