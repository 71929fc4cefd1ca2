#pragma once
// The send handler: Outlook is about to send `item`. Every attachment that is
// not already an archive of the configured type is taken off and merged into
// one archive, attached as "Compressed Attachments", followed by the
// extraction note when that is switched on. An archive type that the engine
// cannot create gives a message box and sets `cancel` (to -1); no other path
// writes it.
//
// Nothing is raised to the caller and no attachment is lost: an attachment
// leaves the item only once its content is in the work folder, and when the
// send fails before the archive is on the item, every attachment taken off is
// put back where it was and the item goes as it came.
#include <oaidl.h>

#include <cstdint>

namespace pravel {

void HandleItemSend(IDispatch* item, int16_t& cancel) noexcept;

}  // namespace pravel
