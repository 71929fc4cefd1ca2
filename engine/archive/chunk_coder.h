#pragma once
// Compresses one chunk of a deflate stream, the work a worker does. Chunks
// are compressed apart and joined: each ends on a byte boundary, and each is
// primed with the stream's bytes before it, so that its matches reach back
// as far as they would in one piece and the ratio holds.
//
// Each chunk is first looked at: data in which samples show hardly any
// repeats and whose bytes are evenly spread (photos, compressed streams) is
// coded without matching (literal_blocks.h) or stored, which costs about a
// copy; everything else goes through deflate's matching at the level
// (match_coder.h). The choice depends on the chunk's bytes only, so the
// stream is the same however chunks are spread over threads.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/archive/byte_buffer.h"
#include "engine/archive/literal_blocks.h"
#include "engine/archive/match_coder.h"

namespace ostrel {

enum class ChunkForm {
  kStored,  // the chunk is best written as stored blocks
  kCoded,   // its blocks are in the output
};

class ChunkCoder {
 public:
  // `level` 0 stores everything; 1 to 9 are deflate's levels.
  explicit ChunkCoder(int level);

  // Compresses the `size` bytes at `data`, which the `history` bytes before
  // them in memory precede in the stream (at most 32 KiB are used); `last`
  // ends the stream. kCoded appends the blocks to `out`; kStored leaves it.
  ChunkForm Encode(const uint8_t* data, size_t size, size_t history, bool last, ByteBuffer& out);
  int Level() const { return level_; }

 private:
  const int level_;
  std::unique_ptr<MatchCoder> matches_;  // none at level 0
  LiteralCoder literals_;
};

}  // namespace ostrel
