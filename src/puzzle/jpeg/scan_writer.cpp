/*
 * Writes a scan's bits out as bytes, highest first, with the zero that JPEG puts after a 0xFF data
 * byte; Finish flushes what is pending and returns the length.
 */
#include "scan_writer.h"

#include <QtEndian>
#include <cstring>

namespace kestrune::jpeg {

namespace {

constexpr std::uint8_t kMarkerByte = 0xFF;

bool HasMarkerByte(std::uint64_t bits) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  const std::uint64_t inverted = ~bits;  // a 0xFF byte is a zero byte of this
  return ((inverted - kOnes) & ~inverted & kHighs) != 0;
}

}  // namespace

// Eight bytes of 0xFF can grow to sixteen, so out_ needs that room.
void ScanWriter::WriteBytes(std::uint64_t bits, int count) {
  if (count == 8 && !HasMarkerByte(bits)) {
    const std::uint64_t bigEndian = qToBigEndian(bits);
    std::memcpy(out_, &bigEndian, sizeof bigEndian);
    out_ += sizeof bigEndian;
    return;
  }
  for (int i = 0; i < count; ++i) {
    const auto byte = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    *out_++ = byte;
    if (byte != kMarkerByte) continue;
    // The flag suppresses one stuffed zero, then clears itself.
    if (dropOneStuffing_) {
      dropOneStuffing_ = false;
    } else {
      *out_++ = 0;
    }
  }
}

std::size_t ScanWriter::Finish() {
  if (used_ != 0) {
    const int bytes = (used_ + 7) / 8;
    // Pads with ones: used_ = 3 writes one byte whose low five bits are set.
    const std::uint64_t fill = ~std::uint64_t{0} >> used_;
    WriteBytes(pending_ | fill, bytes);
    pending_ = 0;
    used_ = 0;
  }
  return static_cast<std::size_t>(out_ - start_);
}

}  // namespace kestrune::jpeg
