#include "jpeg_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kestrune {

bool JpegBuffer::Grow(std::size_t capacity) noexcept {
  if (capacity <= capacity_) return true;
  // Not zeroed: every byte is written by the encoder before it is read.
  std::unique_ptr<std::uint8_t[]> grown(new (std::nothrow) std::uint8_t[capacity]);
  if (!grown) return false;
  if (capacity_ != 0) std::copy_n(bytes_.get(), capacity_, grown.get());
  bytes_ = std::move(grown);
  capacity_ = capacity;
  // The piece in the storage moves with it.
  if (stored_ < count_) pieces_[stored_].data = reinterpret_cast<const char*>(bytes_.get());
  return true;
}

void JpegBuffer::SetSize(std::size_t size) noexcept {
  size_ = size;
  pieces_[0] = {reinterpret_cast<const char*>(bytes_.get()), static_cast<qint64>(size)};
  count_ = 1;
  stored_ = 0;
}

void JpegBuffer::SetPieces(std::span<const BytePiece> pieces, std::size_t stored) noexcept {
  count_ = std::min(pieces.size(), kMostPieces);
  std::copy_n(pieces.begin(), count_, pieces_.begin());
  stored_ = stored;
  size_ = 0;
}

bool JpegBuffer::Gather() noexcept {
  std::size_t total = 0;
  std::size_t before = 0;  // bytes of the pieces before the one in the storage
  for (std::size_t i = 0; i < count_; ++i) {
    if (i == stored_) before = total;
    total += static_cast<std::size_t>(pieces_[i].size);
  }
  if (!Grow(total)) return false;
  std::uint8_t* out = bytes_.get();
  // The piece in the storage to its place first, then the others around it.
  if (stored_ < count_) std::memmove(out + before, out, static_cast<std::size_t>(pieces_[stored_].size));
  std::size_t at = 0;
  for (std::size_t i = 0; i < count_; ++i) {
    const auto size = static_cast<std::size_t>(pieces_[i].size);
    if (i != stored_) std::memcpy(out + at, pieces_[i].data, size);
    at += size;
  }
  SetSize(total);
  return true;
}

}  // namespace kestrune
