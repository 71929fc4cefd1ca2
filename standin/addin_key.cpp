#include "addin_key.h"

#include <algorithm>
#include <utility>

#include "win/handles.h"

namespace pravel::standin {
namespace {

std::string StringValue(HKEY key, const char* name) {
  char data[1024] = {};
  DWORD size = sizeof data - 1;
  DWORD type = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS) return {};
  if (type != REG_SZ && type != REG_EXPAND_SZ) return {};
  return data;
}

DWORD DwordValue(HKEY key, const char* name) {
  DWORD data = 0;
  DWORD size = sizeof data;
  DWORD type = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    return 0;
  return data;
}

void ReadList(HKEY root, const char* hive, std::vector<AddInEntry>& entries) {
  RegKey list;
  if (RegOpenKeyExA(root, kAddInsKeyPath, 0, KEY_READ, list.Put()) != ERROR_SUCCESS) return;
  char name[256];
  for (DWORD i = 0;; ++i) {
    DWORD length = sizeof name;
    LONG rc = RegEnumKeyExA(list.Get(), i, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc != ERROR_SUCCESS) continue;
    const std::string progId(name, length);
    if (std::any_of(entries.begin(), entries.end(), [&](const AddInEntry& e) { return e.progId == progId; }))
      continue;
    RegKey key;
    if (RegOpenKeyExA(list.Get(), name, 0, KEY_READ, key.Put()) != ERROR_SUCCESS) continue;
    entries.push_back({hive, progId, StringValue(key.Get(), "FriendlyName"), DwordValue(key.Get(), "LoadBehavior")});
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
