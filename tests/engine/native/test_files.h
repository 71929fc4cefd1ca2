#pragma once
// Input files made up by the tests, and a private folder for their archives.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/archive/input.h"
#include "engine/archive/worker_pool.h"

namespace ostrel::test {

// Bytes held in memory.
std::unique_ptr<InputFile> MemoryFile(const std::string& name, std::string data, int64_t mtime = 1710235800);

// `size` zero bytes that cost no memory: for sizes past the format's limits.
std::unique_ptr<InputFile> ZeroFile(const std::string& name, uint64_t size, int64_t mtime = 1710235800);

// A file that goes wrong while it is read: its reader fails after `good`
// bytes, or it turns out `delta` bytes shorter or longer than listed.
std::unique_ptr<InputFile> FailingFile(const std::string& name, uint64_t size, uint64_t good);
std::unique_ptr<InputFile> ChangedFile(const std::string& name, uint64_t listed, int64_t delta);

// Text that deflates well (numbered lines of one letter), and bytes that do not.
std::string Compressible(size_t size);
std::string Incompressible(size_t size);
// Sentences of words drawn at random from a small vocabulary, as in a
// letter or a report.
std::string Prose(size_t size);
// Bytes whose values are unevenly spread but that hardly repeat, as in a
// photo's coded data.
std::string Skewed(size_t size, unsigned seed = 7);

// The files whose chunk joins the tests look at: around the chunk size,
// empty, random, text, and random and text one after the other. Each entry is
// (name, content).
std::vector<std::pair<std::string, std::string>> ChunkEdgeFiles();

// Four workers, shared by the tests that do not look at the number.
WorkerPool* Workers();

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  // The names of the folder's entries, sorted.
  std::vector<std::string> Entries() const;

 private:
  std::filesystem::path path_;
};

std::string ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::string& data);

}  // namespace ostrel::test
