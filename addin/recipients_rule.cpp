#include "addin/recipients_rule.h"

#include <optional>
#include <vector>

#include "addin/item_access.h"
#include "hostapi/Outlook_TLB.h"
#include "shared/never_to.h"
#include "shared/win/dispatch.h"
#include "shared/win/text.h"
#include "shared/win/trace.h"

namespace pravel {
namespace {

constexpr char kReadingRecipients[] = "reading the recipients for the neverto rule";

constexpr wchar_t kContactGroup[] = L"MAPIPDL";
// A group may hold groups, itself among them: they are looked into so deep,
// and so many entries in all, that a send stays quick.
constexpr int kMaxGroupDepth = 8;
constexpr long kMaxGroupEntries = 10000;

bool IsType(const std::wstring& type, std::wstring_view name) {
  return SameIgnoringAsciiCase(std::wstring_view(type), name);
}

// The SMTP address of a recipient or an address entry, which both answer
// Address and, from Outlook 2007 on, PropertyAccessor; nothing when it has
// none that can be known.
std::optional<std::wstring> SmtpAddress(IDispatch* object, const std::wstring& type) {
  if (IsType(type, L"SMTP")) return AsWideString(GetProperty(object, L"Address"));
  if (!IsType(type, L"EX")) return std::nullopt;
  // Not known before Outlook 2007, nor for a recipient without one, as a
  // distribution list of the Exchange server's.
  return item::StringProperty(object, kPrSmtpAddress);
}

class RecipientsMatch {
 public:
  explicit RecipientsMatch(std::span<const std::string> neverTo) : neverTo_(rules::WideEntries(neverTo)) {}

  // Whether the rule names the recipient, or a member of the group it is.
  bool Recipient(IDispatch* recipient) {
    const Variant entry = GetProperty(recipient, L"AddressEntry");
    const std::wstring type = AsWideString(GetProperty(AsDispatch(entry), L"Type"));
    if (IsType(type, kContactGroup)) return Group(AsDispatch(entry), 1);
    return Named(SmtpAddress(recipient, type));
  }

 private:
  bool Named(const std::optional<std::wstring>& address) const {
    return address && rules::NeverToMatches(neverTo_, *address);
  }

  // A member that cannot be read does not match; the others still may.
  bool Group(IDispatch* group, int depth) {
    const Variant members = GetProperty(group, L"Members");
    IDispatch* list = AsDispatch(members);
    const long n = AsLong(GetProperty(list, L"Count"));
    for (long i = 1; i <= n && entries_ < kMaxGroupEntries; ++i, ++entries_) {
      try {
        const Variant member = CallMethod(list, L"Item", i);
        IDispatch* entry = AsDispatch(member);
        const std::wstring type = AsWideString(GetProperty(entry, L"Type"));
        if (IsType(type, kContactGroup) ? depth < kMaxGroupDepth && Group(entry, depth + 1)
                                        : Named(SmtpAddress(entry, type)))
          return true;
      } catch (...) {
        TraceCaught(kReadingRecipients);
      }
    }
    return false;
  }

  std::vector<std::wstring> neverTo_;
  long entries_ = 0;
};

}  // namespace

bool GoesToNeverTo(IDispatch* item, std::span<const std::string> neverTo) noexcept {
  if (neverTo.empty()) return false;
  try {
    RecipientsMatch match(neverTo);
    const Variant recipients = GetProperty(item, L"Recipients");
    const long n = AsLong(GetProperty(AsDispatch(recipients), L"Count"));
    for (long i = 1; i <= n; ++i) {
      try {
        const Variant recipient = CallMethod(AsDispatch(recipients), L"Item", i);
        if (match.Recipient(AsDispatch(recipient))) return true;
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
