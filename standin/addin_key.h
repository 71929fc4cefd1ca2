#pragma once
// Outlook's list of COM add-ins: one key per add-in below "Addins", named by
// the add-in's ProgID, with its "FriendlyName" and its "LoadBehavior" (3:
// load and connect at start-up). Outlook reads the list of the machine and
// that of the user.
#include <windows.h>

#include <string>
#include <vector>

namespace pravel::standin {

inline constexpr char kAddInsKeyPath[] = "Software\\Microsoft\\Office\\Outlook\\Addins";
inline constexpr DWORD kLoadAtStartup = 3;

struct AddInEntry {
  // "HKEY_LOCAL_MACHINE" or "HKEY_CURRENT_USER".
  std::string hive;
  std::string progId;
  std::string friendlyName;
  // 0 when the value is missing or not a DWORD.
  DWORD loadBehavior = 0;
};

// The entries of the machine's list, then those of the user's, each list in
// the order the registry enumerates it; a ProgID listed twice counts once, by
// its first entry. A missing list is an empty one.
std::vector<AddInEntry> ReadAddInEntries();

}  // namespace pravel::standin
