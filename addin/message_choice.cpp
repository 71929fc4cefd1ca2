#include "addin/message_choice.h"

#include "addin/archive_type.h"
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

bool CompressesByDefault() noexcept {
  try {
    return ReadArchiveType() != settings::kDontCompress;
  } catch (...) {
    return true;
  }
}

std::optional<bool> KeptChoice(IDispatch* item) noexcept {
  // A property the item lacks fails, as Outlook answers for one not set.
  try {
    const Variant accessor = GetProperty(item, L"PropertyAccessor");
    return AsBool(CallMethod(AsDispatch(accessor), L"GetProperty", Variant::FromWide(kChoiceProperty)));
  } catch (...) {
    return std::nullopt;
  }
}

void KeepChoice(IDispatch* item, bool compress) {
  Variant accessor;
  try {
    accessor = GetProperty(item, L"PropertyAccessor");
  } catch (const ComError& e) {
    if (WithoutPropertyAccessor(e)) return;
    throw;
  }
  CallMethod(AsDispatch(accessor), L"SetProperty", Variant::FromWide(kChoiceProperty), Variant::FromBool(compress));
}

}  // namespace pravel
