/*
 * Builds the customUI XML for Office by joining fixed markup with the header's names for the
 * toggle and its callbacks.
 */
#include "addin/compose_ribbon.h"

namespace pravel::ribbon {

std::wstring CustomUI(std::wstring_view ribbonId) {
  if (ribbonId != kComposeRibbonId) return {};
  // The first literals become a std::wstring because + cannot join two character arrays. The
  // constants go in unescaped, so they must stay free of characters special to XML.
  return std::wstring(
             L"<customUI xmlns=\"http://schemas.microsoft.com/office/2006/01/customui\">"
             L"<ribbon><tabs><tab idMso=\"TabNewMailMessage\">"
             L"<group id=\"Pravel\" label=\"Pravel\">"
             L"<toggleButton id=\"") +
         kToggleId + L"\" label=\"" + kCompressCaption + L"\" size=\"large\" screentip=\"" + kCompressCaption +
         L"\" supertip=\"Pressed: this message's attachments are merged into one archive when it is sent. "
         L"Not pressed: they go as they are.\" getImage=\"" +
         kGetImage + L"\" getPressed=\"" + kGetPressed + L"\" onAction=\"" + kOnAction +
         L"\"/></group></tab></tabs></ribbon></customUI>";
}

}  // namespace pravel::ribbon
