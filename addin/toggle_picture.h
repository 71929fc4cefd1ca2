#pragma once
// The picture of the Ribbon's "Compress Attachments" toggle: the archive
// icon of the "Pravel" options page, 32 by 32, from this module's resources,
// as the IPictureDisp that Office's getImage takes.
#include <oaidl.h>

#include "shared/win/com_ptr.h"

namespace pravel {

// Throws ComError when the module carries no such icon.
ComPtr<IDispatch> TogglePicture();

}  // namespace pravel
