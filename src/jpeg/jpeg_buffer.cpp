#include "jpeg_buffer.h"

#include <algorithm>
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
  return true;
}

}  // namespace kestrune
