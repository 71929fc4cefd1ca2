// Archives whose entries are joined from chunks at the edges that matter
// (test::ChunkEdgeFiles), for the independent tools to read back: the files
// go to OSTREL_ARCHIVES/chunk-files, the archives beside them as
// chunks.zip, chunks.tar and chunks.tgz, made on four workers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/archive/merge.h"
#include "engine/archive/posix_files.h"
#include "tests/engine/native/test_files.h"

namespace ostrel {
namespace {

TEST(ChunkArchives, ForTheTools) {
  const char* root = std::getenv("OSTREL_ARCHIVES");
  ASSERT_NE(root, nullptr);
  const std::filesystem::path folder = std::filesystem::path(root) / "chunk-files";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  FileList files;
  for (const auto& [name, content] : test::ChunkEdgeFiles()) {
    test::WriteAll((folder / name).string(), content);
    files.push_back(OpenPosixInput((folder / name).string()));
  }
  for (const char* extension : {"zip", "tar", "tgz"}) {
    const std::string path = (std::filesystem::path(root) / (std::string("chunks.") + extension)).string();
    auto out = CreatePosixOutput(path);
    WriteArchive(*FormatForPath(path), files, 6, *out, test::Workers());
  }
}

}  // namespace
}  // namespace ostrel
