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

// Removes a folder and what it holds. A link inside it is removed itself,
// never followed, so nothing outside the folder is touched.
void RemoveFolder(const std::string& folder);

}  // namespace ostrel::sampler
