#include "addin/recipients_rule.h"

#include "hostapi/Outlook_TLB.h"
#include "shared/never_to.h"
#include "shared/win/com_error.h"
#include "shared/win/dispatch.h"
#include "shared/win/text.h"
#include "shared/win/trace.h"

namespace pravel {
namespace {

constexpr char kReadingRecipients[] = "reading the recipients for the neverto rule";

bool IsType(const std::wstring& type, std::wstring_view name) {
  return SameIgnoringAsciiCase(std::wstring_view(type), name);
}

}  // namespace

std::optional<std::wstring> SmtpAddress(IDispatch* recipient) {
  const Variant entry = GetProperty(recipient, L"AddressEntry");
  const std::wstring type = AsWideString(GetProperty(AsDispatch(entry), L"Type"));
  if (IsType(type, L"SMTP")) return AsWideString(GetProperty(recipient, L"Address"));
  if (!IsType(type, L"EX")) return std::nullopt;
  Variant accessor;
  try {
    accessor = GetProperty(recipient, L"PropertyAccessor");
  } catch (const ComError&) {
    // Outlook 2000 and 2002 have none.
    return std::nullopt;
  }
  try {
    return AsWideString(CallMethod(AsDispatch(accessor), L"GetProperty", Variant::FromWide(kPrSmtpAddress)));
  } catch (const ComError&) {
    // A recipient without one, as a distribution list of the Exchange server's.
    return std::nullopt;
  }
}

bool GoesToNeverTo(IDispatch* item, std::span<const std::string> neverTo) noexcept {
  if (neverTo.empty()) return false;
  try {
    const Variant recipients = GetProperty(item, L"Recipients");
    const long n = AsLong(GetProperty(AsDispatch(recipients), L"Count"));
    for (long i = 1; i <= n; ++i) {
      try {
        const Variant recipient = CallMethod(AsDispatch(recipients), L"Item", i);
        const std::optional<std::wstring> address = SmtpAddress(AsDispatch(recipient));
        if (address && rules::NeverToMatches(neverTo, *address)) return true;
      } catch (...) {
        TraceCaught(kReadingRecipients);
      }
    }
  } catch (...) {
    TraceCaught(kReadingRecipients);
  }
  return false;
}

}  // namespace pravel
