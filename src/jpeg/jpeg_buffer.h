#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "files/safe_file.h"

namespace kestrune {

// Where an encoded page goes. It keeps its memory from one page to the next,
// so a program that makes many pages grows it once, and the bytes are written
// to the file from here without a copy.
//
// A page may also be left as pieces in order, some of them bytes the encoder
// keeps elsewhere (the headers, the kept scans), the rest written at the
// start of the storage: Pieces() are then the page, and Data() and Size()
// hold only what Gather() has put together.
class JpegBuffer {
 public:
  static constexpr std::size_t kMostPieces = 5;

  const std::uint8_t* Data() const { return bytes_.get(); }
  std::size_t Size() const { return size_; }

  // For the encoder: the whole storage, its first Size() bytes the picture.
  std::uint8_t* Storage() { return bytes_.get(); }
  std::size_t Capacity() const { return capacity_; }
  // Makes room for at least `capacity` bytes, keeping what the storage holds;
  // false when the memory cannot be had.
  bool Grow(std::size_t capacity) noexcept;
  // The picture is the storage's first `size` bytes, one piece.
  void SetSize(std::size_t size) noexcept;

  // The picture is `pieces`, at most kMostPieces, all but `stored` lying
  // elsewhere; piece `stored` (none when past the last) is at the start of
  // the storage.
  void SetPieces(std::span<const BytePiece> pieces, std::size_t stored) noexcept;
  std::span<const BytePiece> Pieces() const { return {pieces_.data(), count_}; }
  // Puts the pieces together in the storage, one piece again; false when the
  // memory cannot be had.
  bool Gather() noexcept;

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
  std::array<BytePiece, kMostPieces> pieces_{};
  std::size_t count_ = 0;
  std::size_t stored_ = 0;
};

}  // namespace kestrune
