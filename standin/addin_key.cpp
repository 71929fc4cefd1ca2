/*
 * Collects the add-ins registered with Outlook from the registry. ReadList adds one hive's keys to
 * a shared vector and passes over a ProgID already there, so the order in which the hives are read
 * decides whose entry counts.
 */
#include "standin/addin_key.h"

#include <algorithm>
#include <utility>

#include "shared/win/registry_key.h"

namespace pravel::standin {
namespace {

void ReadList(HKEY root, const char* hive, std::vector<AddInEntry>& entries) {
  const std::optional<registry::Key> list = registry::Key::Open(root, kAddInsKeyPath, KEY_READ);
  if (!list) return;
  // A key's name has at most 255 characters.
  char name[256];
  for (DWORD i = 0;; ++i) {
    // The call overwrites length with the name's own length, so it is set back to the full 256
    // before each call.
    DWORD length = sizeof name;
    LONG rc = RegEnumKeyExA(list->Get(), i, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc != ERROR_SUCCESS) continue;
    const std::string progId(name, length);
    if (std::any_of(entries.begin(), entries.end(), [&](const AddInEntry& e) { return e.progId == progId; }))
      continue;
    const std::optional<registry::Key> key = registry::Key::Open(list->Get(), progId, KEY_READ);
    if (!key) continue;
    // Either value may be missing; the add-in is still listed, with "" or 0 in its place.
    entries.push_back({hive, progId, key->TryReadString("FriendlyName").value_or(""),
                       key->TryReadDword("LoadBehavior").value_or(0)});
  }
}

}  // namespace

std::vector<AddInEntry> ReadAddInEntries() {
  std::vector<AddInEntry> entries;
  ReadList(HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", entries);
  ReadList(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", entries);
  return entries;
}

}  // namespace pravel::standin
