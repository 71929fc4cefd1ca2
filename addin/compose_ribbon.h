#pragma once
// What the add-in puts on Outlook's Ribbon (2007 and later): on the tab of a
// message being written, a group "Pravel" with one large toggle, "Compress
// Attachments", pressed while the message will be compressed. Office reads
// the customUI document once per kind of window and calls the callbacks it
// names by name on the add-in object's IDispatch.
#include <string>
#include <string_view>

namespace pravel::ribbon {

inline constexpr wchar_t kComposeRibbonId[] = L"Microsoft.Outlook.Mail.Compose";
inline constexpr wchar_t kToggleId[] = L"PravelCompress";
inline constexpr wchar_t kGetPressed[] = L"GetCompressPressed";
inline constexpr wchar_t kOnAction[] = L"OnCompressAction";
inline constexpr wchar_t kGetImage[] = L"GetCompressImage";

// The caption of the control in every Outlook: the Ribbon's toggle and the
// command-bar button before it.
inline constexpr wchar_t kCompressCaption[] = L"Compress Attachments";

// The customUI document for a kind of window: the toggle for a message being
// written, "" (nothing of ours) for any other.
std::wstring CustomUI(std::wstring_view ribbonId);

}  // namespace pravel::ribbon
