/*
 * Runs the DLL's exports for the tests and reads the results back from disk, either as a sorted
 * folder listing or through the engine's own archive listing.
 */
#include "tests/engine/dll_test_util.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/archive/format.h"
#include "hostapi/OstrelAPI.h"
#include "shared/text/comma_text.h"

namespace ostrel::test {

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA entry;
  // A search that cannot start gives an empty list, the same as a folder with nothing in it.
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (std::strcmp(entry.cFileName, ".") && std::strcmp(entry.cFileName, "..")) names.push_back(entry.cFileName);
  } while (FindNextFileA(search, &entry));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

std::string WinePathFromEnv(const char* variable) {
  const char* unix = std::getenv(variable);
  if (!unix || !*unix) return {};
  std::string path = std::string("Z:") + unix;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

std::vector<ListedEntry> Entries(const std::string& archive) {
  // The extension picks the format and the result is dereferenced unchecked, so the path must end
  // in one the engine knows.
  return ListArchive(*FormatForPath(archive), archive);
}

std::vector<std::string> Names(const std::string& archive) {
  std::vector<std::string> names;
  for (const ListedEntry& e : Entries(archive)) names.push_back(e.name);
  return names;
}

bool Merge(const std::string& archive, const std::vector<std::string>& files, const char* profile,
           int32_t threads) {
  LoadPlugIns();
  // Kept in a variable so that FreePlugIns runs after the call whether or not the merge succeeded.
  const bool merged =
      CreateMergedArchive(archive.c_str(), OstrelMergeThreads(threads), pravel::WriteCommaText(files).c_str(),
                          profile) != 0;
  FreePlugIns();
  return merged;
}

}  // namespace ostrel::test
