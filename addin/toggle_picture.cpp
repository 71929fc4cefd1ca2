/*
 * Loads an icon resource of this module and wraps it in an OLE picture object, handing ownership
 * of the icon from the handle to the picture.
 */
#include "addin/toggle_picture.h"

#include <olectl.h>

#include "options/page_resources.h"
#include "shared/win/com_error.h"
#include "shared/win/gdi.h"
#include "shared/win/this_module.h"

namespace pravel {

ComPtr<IDispatch> TogglePicture() {
  // Without LR_SHARED the icon is a private one, so the picture may destroy it.
  IconHandle icon(static_cast<HICON>(LoadImageA(ThisModule(), kImage1Picture, IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR)));
  if (!icon) throw ComError(HRESULT_FROM_WIN32(GetLastError()), "The toggle's icon is not in the module");
  PICTDESC description{};
  description.cbSizeofstruct = sizeof(description);
  description.picType = PICTYPE_ICON;
  description.icon.hicon = icon.Get();
  ComPtr<IDispatch> picture;
  // The picture owns the icon from here on.
  Check(OleCreatePictureIndirect(&description, IID_IPictureDisp, TRUE, reinterpret_cast<void**>(picture.Put())));
  // Reached only on success; otherwise handle and picture would both destroy the icon.
  icon.Release();
  return picture;
}

}  // namespace pravel
