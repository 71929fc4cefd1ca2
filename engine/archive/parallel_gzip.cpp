#include "engine/archive/parallel_gzip.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "engine/archive/stored_blocks.h"

namespace ostrel {
namespace {

// Extra flags as gzip sets them: 2 for the best level, 4 for the fastest.
uint8_t ExtraFlags(int level) { return level == 9 ? 2 : level == 1 ? 4 : 0; }

// No name, no time (the archive has its own), made on an NTFS file system.
constexpr uint8_t kOperatingSystem = 11;

}  // namespace

ParallelGzip::ParallelGzip(ByteSink& out, int level, WorkerPool* pool, uint64_t expected)
    : out_(out),
      level_(level),
      crc_(static_cast<uint32_t>(crc32(0, nullptr, 0))),
      own_(1),
      cache_(pool ? pool->Cache() : own_),
      current_(cache_.chunks.Take()),
      workers_(pool ? WorkersFor(expected, pool->Workers()) : 1),
      jobs_(pool, workers_, ChunksInFlight(workers_)) {
  const uint8_t header[10] = {0x1f, 0x8b, 8, 0, 0, 0, 0, 0, ExtraFlags(level), kOperatingSystem};
  out_.Write(header, sizeof header);
  current_->input.Clear();
  current_->history = 0;
}

void ParallelGzip::Write(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    // A full chunk goes once more data follows it, so that the last chunk,
    // which ends the stream, is never empty (unless the stream is).
    if (current_->Size() == kChunkSize) Submit(false);
    const size_t have = current_->input.size();
    const size_t n = std::min(size, kChunkSize - current_->Size());
    current_->input.Resize(have + n);
    std::memcpy(current_->input.data() + have, bytes, n);
    bytes += n;
    size -= n;
  }
}

void ParallelGzip::Finish() {
  Submit(true);
  while (!jobs_.Empty()) WriteOldest();
  const uint32_t size = static_cast<uint32_t>(total_);
  const uint8_t trailer[8] = {static_cast<uint8_t>(crc_),        static_cast<uint8_t>(crc_ >> 8),
                              static_cast<uint8_t>(crc_ >> 16),  static_cast<uint8_t>(crc_ >> 24),
                              static_cast<uint8_t>(size),        static_cast<uint8_t>(size >> 8),
                              static_cast<uint8_t>(size >> 16),  static_cast<uint8_t>(size >> 24)};
  out_.Write(trailer, sizeof trailer);
}

void ParallelGzip::Submit(bool last) {
  std::unique_ptr<Chunk> next;
  if (!last) {
    // The next chunk starts with the end of this one as its history.
    next = cache_.chunks.Take();
    next->history = level_ == 0 ? 0 : std::min(kHistory, current_->Size());
    next->input.Resize(next->history);
    if (next->history)
      std::memcpy(next->input.data(), current_->Data() + current_->Size() - next->history, next->history);
  }
  current_->last = last;
  while (jobs_.Full()) WriteOldest();
  jobs_.Submit(std::make_unique<Job>(Job{std::move(current_), &cache_.coders, level_}));
  current_ = std::move(next);
  while (jobs_.OldestDone()) WriteOldest();
}

void ParallelGzip::WriteOldest() {
  std::unique_ptr<Job> job = jobs_.TakeOldest();
  const Chunk& chunk = *job->chunk;
  if (chunk.form == ChunkForm::kCoded) {
    out_.Write(chunk.coded.data(), chunk.coded.size());
  } else {
    WriteStoredBlocks(out_, chunk.Data(), chunk.Size(), chunk.last);
  }
  crc_ = static_cast<uint32_t>(crc32_combine(crc_, chunk.crc, static_cast<z_off_t>(chunk.Size())));
  total_ += chunk.Size();
  cache_.chunks.Give(std::move(job->chunk));
}

}  // namespace ostrel
