#pragma once
// A growable byte buffer whose new bytes are left uninitialized: chunk buffers
// are filled by reads and coders right away, and clearing hundreds of
// kilobytes per chunk first would be a pass over the data for nothing.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace ostrel {

class ByteBuffer {
 public:
  uint8_t* data() { return bytes_.get(); }
  const uint8_t* data() const { return bytes_.get(); }
  size_t size() const { return size_; }

  // Keeps the first min(size, n) bytes.
  void Resize(size_t n) {
    if (n > capacity_) {
      auto grown = std::make_unique_for_overwrite<uint8_t[]>(n);
      if (size_) std::memcpy(grown.get(), bytes_.get(), size_);
      bytes_ = std::move(grown);
      capacity_ = n;
    }
    size_ = n;
  }
  void Clear() { size_ = 0; }

 private:
  std::unique_ptr<uint8_t[]> bytes_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace ostrel
