#pragma once
// One sampling: every archive type compresses the same files, one after the
// other, each archive measured and removed again.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sampler/engine_library.h"

namespace ostrel::sampler {

struct SampleResult {
  std::string type;
  bool made = false;  // false: the engine made no archive
  uint64_t archiveBytes = 0;
  double milliseconds = 0;
  bool bestSpeed = false;
  bool bestCompression = false;
};

// The files to compress, with their total size.
struct SampleFiles {
  std::vector<std::string> paths;
  std::string commaText;  // as the engine takes them
  uint64_t totalBytes = 0;
};

// Checks that every path names a readable file; throws std::runtime_error
// naming the first that does not.
SampleFiles CollectFiles(const std::vector<std::string>& paths);

// A type name that makes a plain file extension: letters, digits, "_" and "-".
// Others are never put into a path.
bool IsUsableTypeName(std::string_view type);

// Makes "sample.<type>" in `folder` from the files with the "Shell" profile,
// measures it and deletes it.
SampleResult SampleType(const EngineFunctions& engine, const std::string& type, const SampleFiles& files,
                        const std::string& folder);

// Marks the quickest and the smallest of the archives made; the first wins a tie.
void MarkBest(std::vector<SampleResult>& results);

}  // namespace ostrel::sampler
