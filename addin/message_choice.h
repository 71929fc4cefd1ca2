#pragma once
// The choice that belongs to a message being written: compressed, or as it
// is. It starts from the settings (compressed unless the archive type is
// "Don't compress"), the user flips it in the compose window, and the send
// asks it. A message sent with no compose window follows the settings.
//
// Where Outlook offers PropertyAccessor (2007 and later) the choice is also
// kept on the item, as a boolean named property in a namespace of ours, so a
// draft saved and opened again keeps it. Never a UserProperty: Outlook then
// sends the message to Internet recipients in its own TNEF form
// (winmail.dat), which they cannot open.
#include <oaidl.h>

#include <optional>

namespace pravel {

enum class MessageChoice {
  // No compose window has the message: the settings and the rules decide.
  FromSettings,
  // Today's send, settings and rules included; ZIP when the settings say
  // "Don't compress".
  Compress,
  // Exactly as it came: no archive, no note.
  AsItIs,
};

// The named property that keeps the choice: true for compressed.
inline constexpr wchar_t kChoiceProperty[] =
    L"http://schemas.microsoft.com/mapi/string/{9C2344B4-E7ED-4D9E-A46B-288AED0BB9D0}/PravelCompress";

// What a new message starts with: the settings' archive type is not
// "Don't compress".
bool CompressesByDefault();

// The choice kept on the item; nothing when it has none or Outlook has no
// PropertyAccessor.
std::optional<bool> KeptChoice(IDispatch* item);
// Keeps the choice on the item where Outlook has PropertyAccessor; it lasts
// when the user saves the item. Throws ComError when Outlook refuses it.
void KeepChoice(IDispatch* item, bool compress);

}  // namespace pravel
