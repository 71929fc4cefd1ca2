#pragma once
// The "neverto" rule at send time: whether any recipient of the message (To,
// Cc or Bcc) is one whose mail always goes as it came. A recipient's address
// is Recipient.Address when its AddressEntry.Type is "SMTP"; an Exchange
// ("EX") recipient's SMTP address is PR_SMTP_ADDRESS, read through its
// PropertyAccessor where Outlook has one (2007 and later). Before that an
// Exchange recipient never matches: internal mail crosses no gateway.
// A contact group ("MAPIPDL", a personal distribution list) goes to each of
// its members, so its members, AddressEntry.Members, are recipients too,
// each read as one; an Exchange server's own lists are not looked into, as
// they are the server's to send out and may be very large.
//
// Outlook's object-model guard may ask the user before a program reads
// addresses, so none is read while the rule is empty.
#include <oaidl.h>

#include <span>
#include <string>

namespace pravel {

// Never raises: a recipient whose address cannot be read does not match,
// and the failure is traced.
bool GoesToNeverTo(IDispatch* item, std::span<const std::string> neverTo) noexcept;

}  // namespace pravel
