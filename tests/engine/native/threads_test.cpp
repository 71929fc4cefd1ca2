// The worker pool and the ordered job queues under concurrency, small enough
// for ThreadSanitizer (the tsan build runs this program alone): one pool
// serving several archives at once, as the engine's pool serves every
// CreateMergedArchive while its plug-ins are loaded, an archive that fails
// while its chunks are in flight, after which the pool goes on, the coders
// and buffers the pool keeps from one archive to the next, and a small
// archive that wakes only a few of its workers.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/archive/chunk.h"
#include "engine/archive/merge.h"
#include "engine/archive/posix_files.h"
#include "tests/engine/native/test_files.h"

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

// At the fast level by default: what is looked at here is the threads, not the matching.
std::string Archive(const test::TempFolder& folder, const std::string& name, ArchiveFormat format,
                    const FileList& files, WorkerPool* pool, int level = 1) {
  const std::string path = folder / name;
  auto out = CreatePosixOutput(path);
  WriteArchive(format, files, level, *out, pool);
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

TEST(Threads, WhatThePoolKeepsServesTheNextArchivesAndGoesWhenIdle) {
  test::TempFolder folder;
  const FileList files = Files(2);
  const int levels[] = {6, 1, 0, 6};
  const ArchiveFormat formats[] = {ArchiveFormat::kZip, ArchiveFormat::kTgz};
  std::vector<std::string> alone;
  for (int level : levels) {
    for (ArchiveFormat format : formats) alone.push_back(Archive(folder, "alone", format, files, nullptr, level));
  }
  WorkerPool pool(3, std::chrono::milliseconds(500));
  // The coders of one level, kept, must not leak into an archive at another.
  size_t i = 0;
  for (int level : levels) {
    for (ArchiveFormat format : formats) {
      EXPECT_TRUE(Archive(folder, "kept", format, files, &pool, level) == alone[i++])
          << FormatName(format) << ", level " << level;
    }
  }
  EXPECT_GT(pool.Cache().coders.Held(), 0u);
  EXPECT_GT(pool.Cache().chunks.Free(), 0u);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while ((pool.Cache().coders.Held() > 0 || pool.Cache().chunks.Free() > 0) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(pool.Cache().coders.Held(), 0u);
  EXPECT_EQ(pool.Cache().chunks.Free(), 0u);
}

TEST(Threads, ASmallArchiveStartsOnlyTheWorkersItIsWorth) {
  test::TempFolder folder;
  WorkerPool pool(16);
  // About two workers' worth: no more coders are made, whatever the pool's size.
  for (ArchiveFormat format : {ArchiveFormat::kZip, ArchiveFormat::kTgz}) {
    const FileList files = Files(0);
    ASSERT_LE(TotalSize(files), 2 * kBytesPerWorker);
    EXPECT_TRUE(Archive(folder, "pooled", format, files, &pool) == Archive(folder, "alone", format, files, nullptr))
        << FormatName(format);
    EXPECT_LE(pool.Cache().coders.Held(), 2u) << FormatName(format);
  }
}

}  // namespace
}  // namespace ostrel
