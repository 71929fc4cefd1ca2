#pragma once
// The outgoing item's members, reached late-bound by name. Every access
// starts again from the item: the collection is fetched anew for each call
// and the attachment anew from it by index, and no reference is kept from one
// access to the next. A failing call throws ComError.
#include <oaidl.h>

#include <string>

namespace pravel::item {

long AttachmentCount(IDispatch* item);
// Index i runs from 1 to the count.
std::string PathName(IDispatch* item, long i);
std::string FileName(IDispatch* item, long i);
void SaveAsFile(IDispatch* item, long i, const std::string& path);
void Delete(IDispatch* item, long i);
// Attaches a copy of the file `source` (by value) at `position`; the result is not used.
void Add(IDispatch* item, const std::string& source, long position, const std::string& displayName);

}  // namespace pravel::item
