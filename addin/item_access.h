#pragma once
// The outgoing item's members, reached late-bound by name. Every access
// starts again from the item: the collection is fetched anew for each call
// and the attachment anew from it by index, and no reference is kept from one
// access to the next. Names travel as UTF-16, exactly as Outlook gives them.
//
// The members every Outlook has throw ComError when they fail; Outlook
// refuses even PathName or FileName for some kinds of attachment, and the
// send then leaves that one as it came. The ones that tell what an
// attachment is (Type, PropertyAccessor, BodyFormat, HTMLBody) are missing in
// older Outlooks or may fail: they answer "not known" (nullopt) instead, and
// never fail a send.
#include <oaidl.h>

#include <optional>
#include <string>

namespace pravel::item {

long AttachmentCount(IDispatch* item);
// Index i runs from 1 to the count.
std::wstring PathName(IDispatch* item, long i);
std::wstring FileName(IDispatch* item, long i);
std::wstring DisplayName(IDispatch* item, long i);
void SaveAsFile(IDispatch* item, long i, const std::wstring& path);
void Delete(IDispatch* item, long i);
// Attaches a copy of the file `source` (by value) at `position`; the result is not used.
void Add(IDispatch* item, const std::wstring& source, long position, const std::wstring& displayName);

// Attachment.Type (olByValue 1, olByReference 4, olEmbeddeditem 5, olOLE 6).
std::optional<long> AttachmentType(IDispatch* item, long i);
// Attachment.PropertyAccessor.GetProperty(schemaName): Outlook 2007 and
// later; a property the attachment lacks is not known either.
std::optional<std::wstring> StringProperty(IDispatch* item, long i, const wchar_t* schemaName);
std::optional<long> LongProperty(IDispatch* item, long i, const wchar_t* schemaName);
// The same of the item itself, or of a recipient or an address entry.
std::optional<std::wstring> StringProperty(IDispatch* object, const wchar_t* schemaName);
std::optional<bool> BoolProperty(IDispatch* object, const wchar_t* schemaName);
// The item's BodyFormat (olFormatHTML 2; Outlook 2000 has none) and HTMLBody.
std::optional<long> BodyFormat(IDispatch* item);
std::optional<std::wstring> HtmlBody(IDispatch* item);

}  // namespace pravel::item
