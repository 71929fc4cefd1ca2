#include "item_access.h"

#include "Outlook_TLB.h"
#include "win/dispatch.h"

namespace pravel::item {
namespace {

Variant Attachments(IDispatch* item) { return GetProperty(item, L"Attachments"); }

Variant Attachment(IDispatch* item, long i) {
  Variant attachments = Attachments(item);
  return CallMethod(AsDispatch(attachments), L"Item", i);
}

}  // namespace

long AttachmentCount(IDispatch* item) { return AsLong(GetProperty(AsDispatch(Attachments(item)), L"Count")); }

std::string PathName(IDispatch* item, long i) {
  return AsAnsiString(GetProperty(AsDispatch(Attachment(item, i)), L"PathName"));
}

std::string FileName(IDispatch* item, long i) {
  return AsAnsiString(GetProperty(AsDispatch(Attachment(item, i)), L"FileName"));
}

void SaveAsFile(IDispatch* item, long i, const std::string& path) {
  CallMethod(AsDispatch(Attachment(item, i)), L"SaveAsFile", Variant::FromAnsi(path));
}

void Delete(IDispatch* item, long i) { CallMethod(AsDispatch(Attachment(item, i)), L"Delete"); }

void Add(IDispatch* item, const std::string& source, long position, const std::string& displayName) {
  Variant attachments = Attachments(item);
  CallMethod(AsDispatch(attachments), L"Add", Variant::FromAnsi(source), olByValue, position,
             Variant::FromAnsi(displayName));
}

}  // namespace pravel::item
