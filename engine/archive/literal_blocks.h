#pragma once
// Deflate blocks without matches, for data that deflate's matching would not
// shrink (photos, PDF streams, the parts of Office files): each piece of
// kBlockSize bytes gets a Huffman code of its own for its bytes, or is stored
// when that code would not be shorter. This costs about a pass over the data,
// where matching costs many, and keeps the percent or two that photos gain
// from coding their bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/archive/byte_buffer.h"
#include "engine/archive/deflate_block.h"

namespace ostrel {

class LiteralCoder {
 public:
  static constexpr size_t kBlockSize = 32 * 1024;

  // Counts the bytes of each block of `data` and makes its code.
  void Plan(const uint8_t* data, size_t size);
  // The bits of the planned blocks, each coded or stored, whichever is
  // shorter (a stored one counted as if it started on a byte boundary).
  uint64_t Bits() const;
  // Appends the planned blocks for the same `data` to `out`; `last` ends the
  // deflate stream with them. The blocks end on a byte boundary, so that
  // another piece of the stream can follow. Returns false, leaving `out` as
  // it was, when every block would be stored.
  bool Encode(const uint8_t* data, size_t size, bool last, ByteBuffer& out) const;

  struct BlockCode {
    size_t size;
    uint8_t lengths[257];  // the bytes' codes and the end of the block's
    uint16_t codes[257];
    deflate::CodeHeader header;
    uint64_t bits;  // the whole block coded
  };

 private:
  std::vector<BlockCode> blocks_;
  size_t planned_ = 0;
};

}  // namespace ostrel
