/*
 * Creates a folder under a name not yet taken in the temporary directory, trying up to a hundred
 * names, and removes it with its content on destruction.
 */
#include "engine/sampler/sample_folder.h"

#include <windows.h>

#include <cstdio>
#include <stdexcept>

#include "shared/path.h"
#include "shared/remove_tree.h"

namespace ostrel::sampler {

SampleFolder::SampleFolder() {
  char temp[MAX_PATH + 1] = {};
  if (!GetTempPathA(sizeof temp, temp)) throw std::runtime_error("Windows reports no temporary folder.");
  // CreateDirectory fails on a name that exists, so a folder that someone
  // else made is never taken over.
  const unsigned seed = GetCurrentProcessId() ^ static_cast<unsigned>(GetTickCount64());
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    char name[40];
    // The multiplier is odd, so the attempts give different numbers even when the sum wraps at 32
    // bits.
    std::snprintf(name, sizeof name, "OstrelSampler-%08X", seed + attempt * 0x9E3779B9u);
    const std::string folder = pravel::AppendBackslash(temp) + name;
    if (CreateDirectoryA(folder.c_str(), nullptr)) {
      path_ = folder + "\\";
      return;
    }
    // Only a taken name is worth another try; other errors, such as a missing temporary directory,
    // end the search at once.
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  throw std::runtime_error(std::string("No folder for the sample archives can be created in ") + temp + ".");
}

SampleFolder::~SampleFolder() { pravel::RemoveTree(path_); }

}  // namespace ostrel::sampler
