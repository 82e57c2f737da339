#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace kestrune {

// Where an encoded page goes. It keeps its memory from one page to the next,
// so a program that makes many pages grows it once, and the bytes are written
// to the file from here without a copy.
class JpegBuffer {
 public:
  const std::uint8_t* Data() const { return bytes_.get(); }
  std::size_t Size() const { return size_; }

  // For the encoder: the whole storage, its first Size() bytes the picture.
  std::uint8_t* Storage() { return bytes_.get(); }
  std::size_t Capacity() const { return capacity_; }
  // Makes room for at least `capacity` bytes, keeping what the storage holds;
  // false when the memory cannot be had.
  bool Grow(std::size_t capacity) noexcept;
  void SetSize(std::size_t size) { size_ = size; }

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

}  // namespace kestrune
