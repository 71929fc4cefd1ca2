#pragma once
// The add-in's settings: string values of one key below HKEY_LOCAL_MACHINE.
// There is no copy in memory: every reader and writer opens the key, uses it
// and closes it, so a change takes effect at the very next use.
#include <windows.h>

#include "registry.h"

namespace pravel::settings {

inline constexpr char kKeyPath[] = "SOFTWARE\\Tolvane\\Pravel\\2.0\\Gizmoras\\Outlook Add-In";

// The default (unnamed) value: the archive type, or kDontCompress.
inline constexpr char kArchiveTypeValue[] = "";
inline constexpr char kNoteValue[] = "note";

inline constexpr char kDontCompress[] = "Don't compress";
inline constexpr char kDefaultArchiveType[] = "ZIP";
inline constexpr char kNoteOn[] = "yes";
inline constexpr char kNoteOff[] = "no";

// The settings key opened with creation allowed (missing parents too, when the
// rights permit); the outcome is not checked, so a key that cannot be opened
// reads as empty and refuses writes.
RegistryAccessor Open(REGSAM access);

}  // namespace pravel::settings
