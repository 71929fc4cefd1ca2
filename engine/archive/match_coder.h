#pragma once
// Deflate with matching, our own: hash chains over the chunk and the history
// before it, the parse of zlib's levels (greedy for 1 to 3, one step of lazy
// evaluation for 4 to 9, with zlib's table of how hard each level looks; 8
// and 9 also parse greedily and keep the shorter result),
// and blocks of a bounded number of symbols, each written with its own
// codes, with the fixed codes or stored, whichever is shortest. It finds what
// zlib finds at the same level in less time: chains hashed on four bytes
// (with a table of the last place of each three), matches compared eight
// bytes at a time, and no window to slide, since the chunk is in memory.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/archive/bit_writer.h"
#include "engine/archive/byte_buffer.h"

namespace ostrel {

class MatchCoder {
 public:
  explicit MatchCoder(int level);  // 1 to 9

  // Appends the blocks for the `size` bytes at `data` to `out`. Matches may
  // reach back into the `history` bytes before `data` in memory (at most
  // 32 KiB are used). `last` ends the stream with them; otherwise they end
  // on a byte boundary, so that another piece of the stream can follow.
  void Encode(const uint8_t* data, size_t size, size_t history, bool last, ByteBuffer& out);

  // Stored in each symbol of a block: a literal (distance 0) or a match.
  struct Symbol {
    uint16_t distance;
    uint16_t value;  // the byte, or the match's length
  };

 private:
  void Code(const uint8_t* data, size_t size, size_t history, bool last, bool lazy, ByteBuffer& out);
  void ParseGreedy(size_t p);
  void ParseLazy(size_t p);
  unsigned Find(size_t p, unsigned better, unsigned chain, unsigned& distance);
  void Insert(size_t p);
  void Literal(uint8_t byte);
  void Match(unsigned length, unsigned distance);
  void FlushBlock(bool final);
  void StartBlock();

  struct Level {
    uint16_t good;   // a match this long cuts the search for a longer one to a quarter
    uint16_t lazy;   // lazy: no search for a longer match after one this long; greedy: insert limit
    uint16_t nice;   // a match this long ends the search
    uint16_t chain;  // candidates looked at, at most
    bool lazyParse;
    bool tryGreedy;
  };
  const Level level_;

  // Where positions were last seen, as base_ + their offset in the buffer;
  // anything below base_ is from an earlier chunk and counts as nothing.
  std::vector<uint32_t> head_;
  std::vector<uint32_t> head3_;
  std::vector<uint32_t> prev_;
  uint32_t base_ = 1;

  // The chunk being coded: its history and data, as one buffer.
  const uint8_t* buffer_ = nullptr;
  size_t end_ = 0;

  // The block being gathered, and where its bytes start and end.
  std::vector<Symbol> symbols_;
  size_t symbolCount_ = 0;
  uint32_t litLenFreq_[286];
  uint32_t distanceFreq_[30];
  uint64_t extraBits_ = 0;
  size_t blockStart_ = 0;
  size_t covered_ = 0;
  BitWriter* out_ = nullptr;
  bool overrun_ = false;  // a block would have passed the buffer's end
  ByteBuffer greedy_;
};

}  // namespace ostrel
