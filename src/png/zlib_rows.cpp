/*
 * Feeds a page to zlib line by line and grows the output whenever it fills. One deflate state
 * serves every call: the first sets it up, later ones reset it, the destructor frees it.
 */
#include "zlib_rows.h"

#include <new>

namespace kestrune {

namespace {

constexpr int kWindowBits = 15;
constexpr int kMemoryLevel = 8;
constexpr std::size_t kOutStep = 16384;

}  // namespace

ZlibRows::~ZlibRows() {
  if (open_) deflateEnd(&stream_);
}

void ZlibRows::Compress(const PageRows& rows, std::vector<std::uint8_t>& out) {
  if (!open_) {
    stream_ = z_stream{};
    if (deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
      throw std::bad_alloc();
    }
    // Set only once zlib has succeeded, so the destructor never ends a stream that was not set up.
    open_ = true;
  } else {
    deflateReset(&stream_);
  }
  out.resize(deflateBound(&stream_, static_cast<uLong>(rows.RowBytes() * static_cast<std::size_t>(rows.Height()))));
  stream_.next_out = out.data();
  stream_.avail_out = static_cast<uInt>(out.size());
  // Resizing may move the buffer, so next_out is set anew; with no room left, the old size is
  // exactly the bytes written.
  const auto room = [&] {
    if (stream_.avail_out > 0) return;
    const std::size_t used = out.size();
    out.resize(used + kOutStep);
    stream_.next_out = out.data() + used;
    stream_.avail_out = static_cast<uInt>(kOutStep);
  };
  const auto rowBytes = static_cast<uInt>(rows.RowBytes());
  for (int y = 0; y < rows.Height(); ++y) {
    // zlib only reads its input.
    stream_.next_in = const_cast<std::uint8_t*>(rows.LineBytes(y));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    stream_.avail_in = rowBytes;
    while (stream_.avail_in > 0) {
      room();
      deflate(&stream_, Z_NO_FLUSH);
    }
  }
  do {
    room();
  } while (deflate(&stream_, Z_FINISH) != Z_STREAM_END);
  // Cuts the unused tail: 100 bytes with 30 still available leave 70.
  out.resize(out.size() - stream_.avail_out);
}

}  // namespace kestrune
