#pragma once
// A fresh folder below the temporary directory, removed with all it holds.
#include <string>
#include <vector>

#include "shared/remove_tree.h"

namespace pravel::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder's path, ending in "\".
  const std::string& path() const { return path_; }
  // Writes a file below the folder and returns its full path.
  std::string Write(const std::string& name, const std::string& content) const;

 private:
  std::string path_;
};

// Whole-file helpers.
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
using pravel::RemoveTree;

}  // namespace pravel::test
