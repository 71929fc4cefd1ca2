#pragma once
// The send handler: Outlook is about to send `item`. Every attachment that is
// not already an archive of the configured type, and that the message does
// not need where it is (pictures its HTML body shows, hidden attachments, OLE
// objects: kept_attachments.h), is merged into one archive, which takes their
// place as "Compressed Attachments", followed by the extraction note when
// that is switched on. An archive type that the engine cannot create gives a
// message box and sets `cancel` (to -1); no other path writes it.
//
// `choice` is the message's own, from its compose window: "as it is" sends
// the item exactly as it came (no archive, no note) and counts it as left as
// it came, unless the settings say "Don't compress" too; "compress" runs the
// send with the settings and the rules, with
// ZIP when the settings say "Don't compress". A message with no window
// follows the settings. A message to a recipient that the "neverto" rule
// names goes as it came, since the archive would reach that one too.
//
// Nothing is raised to the caller and no attachment is lost: nothing leaves
// the item before the archive holding its content exists, so a failure
// before that leaves the item as it came; a failure while the attachments
// are deleted or the archive added puts back what was deleted.
#include <oaidl.h>

#include <cstdint>

#include "addin/message_choice.h"

namespace pravel {

void HandleItemSend(IDispatch* item, int16_t& cancel, MessageChoice choice = MessageChoice::FromSettings) noexcept;

}  // namespace pravel
