// The worker pool and the ordered job queues under concurrency, small enough
// for ThreadSanitizer (the tsan build runs this program alone): one pool
// serving several archives at once, as the engine's pool serves every
// CreateMergedArchive while its plug-ins are loaded, and an archive that
// fails while its chunks are in flight, after which the pool goes on.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "archive/chunk.h"
#include "archive/merge.h"
#include "archive/posix_files.h"
#include "test_files.h"

namespace ostrel {
namespace {

using test::Incompressible;
using test::MemoryFile;
using test::Prose;

FileList Files(int variant) {
  FileList files;
  files.push_back(MemoryFile("text.txt", Prose(kChunkSize + 1000 * variant)));
  files.push_back(MemoryFile("random.bin", Incompressible(kChunkSize + 17)));
  files.push_back(MemoryFile("empty", ""));
  for (int i = 0; i < 8; ++i) files.push_back(MemoryFile("note " + std::to_string(i), Prose(300 * i + variant)));
  return files;
}

std::string Archive(const test::TempFolder& folder, const std::string& name, ArchiveFormat format,
                    const FileList& files, WorkerPool* pool) {
  const std::string path = folder / name;
  auto out = CreatePosixOutput(path);
  // The fast level: what is looked at here is the threads, not the matching.
  WriteArchive(format, files, 1, *out, pool);
  return test::ReadAll(path);
}

TEST(Threads, OnePoolServesSeveralArchivesAtOnce) {
  test::TempFolder folder;
  const ArchiveFormat formats[] = {ArchiveFormat::kZip, ArchiveFormat::kTgz};
  std::vector<FileList> inputs;
  std::vector<std::string> expected;
  for (int i = 0; i < 4; ++i) {
    inputs.push_back(Files(i));
    expected.push_back(Archive(folder, "alone" + std::to_string(i), formats[i % 2], inputs.back(), nullptr));
  }
  WorkerPool pool(3);
  for (int round = 0; round < 2; ++round) {
    std::vector<std::string> got(inputs.size());
    std::vector<std::thread> senders;
    for (size_t i = 0; i < inputs.size(); ++i) {
      senders.emplace_back([&, i] {
        got[i] = Archive(folder, "shared" + std::to_string(i), formats[i % 2], inputs[i], &pool);
      });
    }
    for (std::thread& t : senders) t.join();
    for (size_t i = 0; i < inputs.size(); ++i) EXPECT_TRUE(got[i] == expected[i]) << "archive " << i;
  }
}

TEST(Threads, AFailureWithChunksInFlightLeavesThePoolWorking) {
  test::TempFolder folder;
  WorkerPool pool(4);
  for (ArchiveFormat format : {ArchiveFormat::kZip, ArchiveFormat::kTgz}) {
    FileList files = Files(0);
    files.insert(files.begin() + 1, test::FailingFile("unreadable.bin", 3 * kChunkSize, kChunkSize + 5));
    auto out = CreatePosixOutput(folder / "failed");
    EXPECT_THROW(WriteArchive(format, files, 1, *out, &pool), ArchiveError);
  }
  const FileList files = Files(1);
  EXPECT_TRUE(Archive(folder, "after", ArchiveFormat::kZip, files, &pool) ==
              Archive(folder, "alone", ArchiveFormat::kZip, files, nullptr));
}

}  // namespace
}  // namespace ostrel
