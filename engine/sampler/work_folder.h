#pragma once
// The sampler's own temporary folder: created new below the temporary
// directory, removed with everything in it when the sampler ends.
#include <string>

namespace ostrel::sampler {

class WorkFolder {
 public:
  WorkFolder();
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  // Ends in "\".
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace ostrel::sampler
