/*
 * Turns calls on an Outlook item into typed functions over IDispatch. Functions for attachments go
 * through Attachments or Attachment, and those for schema properties through AccessorProperty.
 * Members that must work let ComError reach the caller, while optional ones run inside
 * NotKnownOnFailure, which turns it into nullopt.
 */
#include "addin/item_access.h"

#include "hostapi/Outlook_TLB.h"
#include "shared/win/com_error.h"
#include "shared/win/dispatch.h"

namespace pravel::item {
namespace {

Variant Attachments(IDispatch* item) { return GetProperty(item, L"Attachments"); }

// The index refers to the collection as it is at this call: after Delete(item, 2), the former
// third attachment is number 2.
Variant Attachment(IDispatch* item, long i) {
  Variant attachments = Attachments(item);
  return CallMethod(AsDispatch(attachments), L"Item", i);
}

// Runs `read`; a member that is missing or fails is not known.
template <class Read>
auto NotKnownOnFailure(Read&& read) -> std::optional<decltype(read())> {
  // Only ComError becomes nullopt; an exception of another type still reaches the caller.
  try {
    return read();
  } catch (const ComError&) {
    return std::nullopt;
  }
}

// Works on any object that has a PropertyAccessor, which lets attachments, items and recipients
// share it.
Variant AccessorProperty(IDispatch* object, const wchar_t* schemaName) {
  Variant accessor = GetProperty(object, L"PropertyAccessor");
  return CallMethod(AsDispatch(accessor), L"GetProperty", Variant::FromWide(schemaName));
}

Variant Property(IDispatch* item, long i, const wchar_t* schemaName) {
  // The temporary Variant lives until the full expression ends, so the attachment is not released
  // while its property is being read.
  return AccessorProperty(AsDispatch(Attachment(item, i)), schemaName);
}

}  // namespace

long AttachmentCount(IDispatch* item) { return AsLong(GetProperty(AsDispatch(Attachments(item)), L"Count")); }

std::wstring PathName(IDispatch* item, long i) {
  return AsWideString(GetProperty(AsDispatch(Attachment(item, i)), L"PathName"));
}

std::wstring FileName(IDispatch* item, long i) {
  return AsWideString(GetProperty(AsDispatch(Attachment(item, i)), L"FileName"));
}

std::wstring DisplayName(IDispatch* item, long i) {
  return AsWideString(GetProperty(AsDispatch(Attachment(item, i)), L"DisplayName"));
}

void SaveAsFile(IDispatch* item, long i, const std::wstring& path) {
  CallMethod(AsDispatch(Attachment(item, i)), L"SaveAsFile", Variant::FromWide(path));
}

// Later attachments move down one place, so a caller that deletes several by index should start
// from the highest: 3 and then 1, not 1 and then 3.
void Delete(IDispatch* item, long i) { CallMethod(AsDispatch(Attachment(item, i)), L"Delete"); }

void Add(IDispatch* item, const std::wstring& source, long position, const std::wstring& displayName) {
  Variant attachments = Attachments(item);
  CallMethod(AsDispatch(attachments), L"Add", Variant::FromWide(source), olByValue, position,
             Variant::FromWide(displayName));
}

std::optional<long> AttachmentType(IDispatch* item, long i) {
  // The whole chain runs inside the lambda, so a failure to reach the attachment itself also reads
  // as not known, not just a missing Type.
  return NotKnownOnFailure([&] { return AsLong(GetProperty(AsDispatch(Attachment(item, i)), L"Type")); });
}

std::optional<std::wstring> StringProperty(IDispatch* item, long i, const wchar_t* schemaName) {
  return NotKnownOnFailure([&] { return AsWideString(Property(item, i, schemaName)); });
}

std::optional<long> LongProperty(IDispatch* item, long i, const wchar_t* schemaName) {
  return NotKnownOnFailure([&] { return AsLong(Property(item, i, schemaName)); });
}

// Without an index the object itself is asked; the overload with an index asks one attachment of
// the item.
std::optional<std::wstring> StringProperty(IDispatch* object, const wchar_t* schemaName) {
  return NotKnownOnFailure([&] { return AsWideString(AccessorProperty(object, schemaName)); });
}

// The optional tests true even when it holds false, so callers must look at the value as well as
// at its presence.
std::optional<bool> BoolProperty(IDispatch* object, const wchar_t* schemaName) {
  return NotKnownOnFailure([&] { return AsBool(AccessorProperty(object, schemaName)); });
}

std::optional<long> BodyFormat(IDispatch* item) {
  return NotKnownOnFailure([&] { return AsLong(GetProperty(item, L"BodyFormat")); });
}

std::optional<std::wstring> HtmlBody(IDispatch* item) {
  return NotKnownOnFailure([&] { return AsWideString(GetProperty(item, L"HTMLBody")); });
}

}  // namespace pravel::item
