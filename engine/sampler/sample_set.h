#pragma once
// The sample set the sampler offers when the user names no files: a few
// files of the kinds people mail, generated the same every time, so that no
// sample data has to be installed.
#include <string>
#include <vector>

namespace ostrel::sampler {

// Writes the set into `folder` (created when missing) and returns the full
// paths of its files.
std::vector<std::string> WriteSampleSet(const std::string& folder);

}  // namespace ostrel::sampler
