#pragma once
// The sampler's window: the files to compress (the sample set offered), a
// Start that compresses them with every type on a worker thread, progress,
// a Cancel that stops after the archive in hand, and the table of results.
#include <string>
#include <vector>

#include "engine/sampler/engine_library.h"

namespace ostrel::sampler {

inline constexpr char kWindowCaption[] = "Compression Sampler";
inline constexpr char kMessageCaption[] = "Pravel Compression Sampler";

struct SamplerSetup {
  EngineFunctions engine;
  std::string enginePath;          // shown
  std::vector<std::string> types;  // sampled in this order
  std::vector<std::string> files;  // the first choice; the sample set when empty
  std::string workFolder;          // ends in "\": the archives, and the sample set below it
};

// Shows the window until the user closes it; a running sample is stopped first.
void ShowSamplerWindow(const SamplerSetup& setup);

}  // namespace ostrel::sampler
