#pragma once
// The sampler's own temporary folder: created new below the temporary
// directory, removed with everything in it when the sampler ends.
#include <string>

namespace ostrel::sampler {

class SampleFolder {
 public:
  SampleFolder();
  ~SampleFolder();
  SampleFolder(const SampleFolder&) = delete;
  SampleFolder& operator=(const SampleFolder&) = delete;

  // Ends in "\".
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace ostrel::sampler
