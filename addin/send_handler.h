#pragma once
// The send handler: Outlook is about to send `item`. Every attachment that is
// not already an archive of the configured type, and that the message does
// not need where it is (pictures its HTML body shows, hidden attachments, OLE
// objects: kept_attachments.h), is merged into one archive, which takes their
// place as "Compressed Attachments", followed by the extraction note when
// that is switched on. An archive type that the engine cannot create gives a
// message box and sets `cancel` (to -1); no other path writes it.
//
// Nothing is raised to the caller and no attachment is lost: nothing leaves
// the item before the archive holding its content exists, so a failure
// before that leaves the item as it came; a failure while the attachments
// are deleted or the archive added puts back what was deleted.
#include <oaidl.h>

#include <cstdint>

namespace pravel {

void HandleItemSend(IDispatch* item, int16_t& cancel) noexcept;

}  // namespace pravel
