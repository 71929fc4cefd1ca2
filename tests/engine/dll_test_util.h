#pragma once
// Helpers of the engine's Windows tests.
#include <string>
#include <vector>

#include "engine/archive/listing.h"

namespace ostrel::test {

// The names in a folder (files and folders, without "." and ".."), sorted.
std::vector<std::string> FolderEntries(const std::string& folder);

// A Unix path as this Wine prefix reaches it ("/a/b" -> "Z:\a\b"), from an
// environment variable; "" when the variable is not set.
std::string WinePathFromEnv(const char* variable);

// The entries of an archive, read with the engine's own listing.
std::vector<ListedEntry> Entries(const std::string& archive);
std::vector<std::string> Names(const std::string& archive);

// Merges through the DLL's export, with the plug-ins loaded for the call.
bool Merge(const std::string& archive, const std::vector<std::string>& files, const char* profile = "Shell",
           int32_t threads = 0);

}  // namespace ostrel::test
