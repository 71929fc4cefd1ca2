#include "engine/archive/parallel_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "engine/archive/chunk.h"
#include "engine/archive/ordered_jobs.h"
#include "engine/archive/read_slots.h"
#include "engine/archive/stored_blocks.h"
#include "engine/archive/sync.h"

namespace ostrel {
namespace {

// Small files go to the workers several at a time, up to this many bytes,
// so that a folder of small files costs few hand-overs between threads.
constexpr uint64_t kBatchBytes = 64 * 1024;

// Files opened and read at once, whatever the number of workers.
constexpr unsigned kReadsAtOnce = 4;

// A file's one opening, shared by its chunks: the first worker to read one
// opens it, and it closes with the last chunk read. Opening a file costs far
// more than reading a chunk of it (under Wine, several calls to its server).
class Opening {
 public:
  explicit Opening(const InputFile& file) : file_(file) {}
  Reader& Get() {
    std::lock_guard guard(lock_);
    if (!reader_) reader_ = file_.Open();
    return *reader_;
  }

 private:
  const InputFile& file_;
  Mutex lock_;
  std::unique_ptr<Reader> reader_;
};

// A chunk of a file.
struct Piece {
  std::unique_ptr<Chunk> chunk;
  const InputFile* file = nullptr;
  std::shared_ptr<Opening> opening;  // until the chunk is read
  size_t index = 0;                  // of the file in the list
  uint64_t offset = 0;               // of the chunk's data in the file
};

// Chunks that one worker reads and compresses in turn: one of a large file,
// or those of several small files.
struct Batch {
  std::vector<Piece> pieces;
  ChunkCoders* coders = nullptr;
  int level = 0;
  ReadSlots* reads = nullptr;

  // All the batch's pieces are read under one slot, then compressed: a slot
  // handed from thread to thread wakes one, and under Wine, whose server
  // every open and close goes through, those wake-ups add up.
  void Run(unsigned worker) {
    {
      ReadSlots::Slot slot(*reads);
      for (Piece& piece : pieces) {
        Chunk& chunk = *piece.chunk;
        Reader& reader = piece.opening->Get();
        ReadExactly(*piece.file, reader, piece.offset - chunk.history, chunk.input.data(), chunk.input.size());
        if (chunk.last) ExpectEnd(*piece.file, reader);
        piece.opening.reset();
      }
    }
    for (Piece& piece : pieces) piece.chunk->Compress(coders->For(worker, level));
  }
};

class ZipRun final : public ByteSink {
 public:
  ZipRun(int level, WorkerPool* pool, const FileList& files, EntrySink& sink)
      : files_(files),
        sink_(sink),
        level_(level),
        own_(1),
        cache_(pool ? pool->Cache() : own_),
        reads_(kReadsAtOnce),
        workers_(pool ? WorkersFor(TotalSize(files), pool->Workers()) : 1),
        jobs_(pool, workers_, ChunksInFlight(workers_)) {}

  void Run() {
    for (;;) {
      while (!jobs_.Full() && next_ < files_.size()) Submit();
      if (jobs_.Empty()) return;
      std::unique_ptr<Batch> batch = jobs_.TakeOldest();
      for (Piece& piece : batch->pieces) Take(piece);
    }
  }

  // The entry's data, as the container gets it.
  void Write(const void* data, size_t size) override {
    sink_.WriteData(data, size);
    written_ += size;
  }

 private:
  void Submit() {
    auto batch = std::make_unique<Batch>();
    batch->coders = &cache_.coders;
    batch->level = level_;
    batch->reads = &reads_;
    uint64_t bytes = 0;
    while (next_ < files_.size()) {
      const InputFile& file = *files_[next_];
      const auto size = static_cast<size_t>(std::min<uint64_t>(kChunkSize, file.size() - nextOffset_));
      if (!batch->pieces.empty() && bytes + size > kBatchBytes) break;
      bytes += size;
      Piece& piece = batch->pieces.emplace_back();
      piece.chunk = cache_.chunks.Take();
      piece.file = &file;
      if (nextOffset_ == 0) opening_ = std::make_shared<Opening>(file);
      piece.opening = opening_;
      piece.index = next_;
      piece.offset = nextOffset_;
      Chunk& chunk = *piece.chunk;
      // Stored data needs no history for its matches, but the check that the
      // file stays as it was needs some: the bytes before the chunk, read
      // again with it, must be the ones the chunk before read.
      const size_t history = level_ == 0 ? kReadOverlap : kHistory;
      chunk.history = static_cast<size_t>(std::min<uint64_t>(history, nextOffset_));
      chunk.last = nextOffset_ + size == file.size();
      chunk.input.Resize(chunk.history + size);
      if (chunk.last) {
        ++next_;
        nextOffset_ = 0;
        opening_.reset();
      } else {
        nextOffset_ += size;
      }
    }
    jobs_.Submit(std::move(batch));
  }

  // The next chunk in order: the entry's data starts as the file's bytes as
  // they are, while no chunk shrinks, and becomes a deflate stream at the
  // first chunk that does.
  void Take(Piece& piece) {
    const Chunk& chunk = *piece.chunk;
    const InputFile& file = *piece.file;
    if (piece.offset == 0) {
      sink_.BeginEntry(piece.index);
      raw_ = true;
      consumed_ = 0;
      written_ = 0;
      crc_ = static_cast<uint32_t>(crc32(0, nullptr, 0));
      tail_.clear();
    } else if (chunk.history > 0 &&
               (chunk.history > tail_.size() ||
                std::memcmp(chunk.input.data(), tail_.data() + tail_.size() - chunk.history, chunk.history) != 0)) {
      // The file is being rewritten in place: the entry would join two
      // versions, and a coded chunk's matches would point at bytes the
      // reader of the archive never gets.
      throw ArchiveError("file changed while being read: " + file.name());
    }
    if (raw_ && chunk.form == ChunkForm::kCoded) {
      if (consumed_) {
        sink_.RestartEntry();
        written_ = 0;
        Rewrite(file, consumed_, true);
      }
      raw_ = false;
    }
    if (raw_) {
      Write(chunk.Data(), chunk.Size());
    } else if (chunk.form == ChunkForm::kCoded) {
      Write(chunk.coded.data(), chunk.coded.size());
    } else {
      WriteStoredBlocks(*this, chunk.Data(), chunk.Size(), chunk.last);
    }
    crc_ = static_cast<uint32_t>(crc32_combine(crc_, chunk.crc, static_cast<z_off_t>(chunk.Size())));
    consumed_ += chunk.Size();
    KeepTail(chunk);
    if (chunk.last) EndEntry(piece.offset == 0 ? &chunk : nullptr, file);
    cache_.chunks.Give(std::move(piece.chunk));
  }

  // `whole` is the file's only chunk, when it has one.
  void EndEntry(const Chunk* whole, const InputFile& file) {
    if (!raw_ && written_ >= file.size()) {
      sink_.RestartEntry();
      written_ = 0;
      if (whole) {
        Write(whole->Data(), whole->Size());
      } else {
        Rewrite(file, file.size(), false);
      }
      raw_ = true;
    }
    sink_.EndEntry(EncodedEntry{raw_ ? Method::kStored : Method::kDeflated, crc_, written_});
  }

  // The last bytes of the data so far: the next chunk's history must match them.
  void KeepTail(const Chunk& chunk) {
    const uint8_t* data = chunk.Data();
    const size_t size = chunk.Size();
    if (size >= kHistory) {
      tail_.assign(data + size - kHistory, data + size);
      return;
    }
    tail_.insert(tail_.end(), data, data + size);
    if (tail_.size() > kHistory) tail_.erase(tail_.begin(), tail_.end() - kHistory);
  }

  // Writes the file's first `size` bytes again, read anew, as stored blocks
  // (the stream goes on after them) or as they are. They must be the bytes
  // the chunks had: the CRC so far covers exactly them.
  void Rewrite(const InputFile& file, uint64_t size, bool asBlocks) {
    std::unique_ptr<Reader> reader = file.Open();
    uint32_t crc = static_cast<uint32_t>(crc32(0, nullptr, 0));
    for (uint64_t at = 0; at < size;) {
      const auto n = static_cast<size_t>(std::min<uint64_t>(kChunkSize, size - at));
      rewrite_.Resize(n);
      ReadExactly(file, *reader, at, rewrite_.data(), n);
      crc = static_cast<uint32_t>(crc32_z(crc, rewrite_.data(), n));
      if (asBlocks) {
        WriteStoredBlocks(*this, rewrite_.data(), n, false);
      } else {
        Write(rewrite_.data(), n);
      }
      at += n;
    }
    if (size == file.size()) ExpectEnd(file, *reader);
    if (crc != crc_) throw ArchiveError("file changed while being read: " + file.name());
  }

  const FileList& files_;
  EntrySink& sink_;
  const int level_;
  size_t next_ = 0;  // the next chunk to submit: its file and offset
  uint64_t nextOffset_ = 0;
  std::shared_ptr<Opening> opening_;  // of the file being submitted

  // The entry being written.
  bool raw_ = true;
  uint64_t consumed_ = 0;  // bytes of the file in the entry so far
  uint64_t written_ = 0;   // bytes of the entry's data so far
  uint32_t crc_ = 0;
  std::vector<uint8_t> tail_;
  ByteBuffer rewrite_;

  ChunkCache own_;  // without a pool
  ChunkCache& cache_;
  ReadSlots reads_;
  const unsigned workers_;
  // Last, so that its workers stop before the coders they use go.
  OrderedJobs<Batch> jobs_;
};

}  // namespace

void ParallelDeflate::Run(const FileList& files, EntrySink& sink) {
  ZipRun run(level_, pool_, files, sink);
  run.Run();
}

}  // namespace ostrel
