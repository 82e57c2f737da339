/*
 * Turns bits gathered from the top of a 64-bit word into stuffed scan bytes, and lets a scan be
 * marked, resumed or ended with bytes already written. Fewer than 64 bits are pending between
 * calls, so positions are worked out from both the output pointer and those bits.
 */
#include "scan_writer.h"

#include <cstring>

namespace kestrune::jpeg {

namespace {

constexpr std::uint8_t kMarkerByte = 0xFF;

}  // namespace

std::uint8_t* ScanWriter::WriteBytes(std::uint8_t* out, std::uint64_t bits, int count) {
  for (int i = 0; i < count; ++i) {
    const auto byte = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    *out++ = byte;
    if (byte != kMarkerByte) continue;
    if (dropOneStuffing_) {
      dropOneStuffing_ = false;
    } else {
      *out++ = 0;
    }
  }
  return out;
}

std::size_t ScanWriter::Finish() {
  if (used_ != 0) {
    const int bytes = (used_ + 7) / 8;
    // With 13 bits pending, two bytes go out and the last 3 bits are ones.
    const std::uint64_t fill = ~std::uint64_t{0} >> used_;
    out_ = WriteBytes(out_, pending_ | fill, bytes);
    pending_ = 0;
    used_ = 0;
  }
  return static_cast<std::size_t>(out_ - start_);
}

ScanMark ScanWriter::Mark() const {
  const int whole = used_ / 8;
  ScanMark mark;
  mark.bytes = static_cast<std::size_t>(out_ - start_);
  for (int i = 0; i < whole; ++i) {
    // Pending whole bytes count as they will be written, 0xFF as two.
    mark.bytes += static_cast<std::uint8_t>(pending_ >> (56 - 8 * i)) == kMarkerByte ? 2 : 1;
  }
  mark.partialBits = used_ % 8;
  if (mark.partialBits != 0) {
    const auto byte = static_cast<std::uint8_t>(pending_ >> (56 - 8 * whole));
    mark.partial = static_cast<std::uint8_t>(byte & (0xFF << (8 - mark.partialBits)));
  }
  return mark;
}

void ScanWriter::Resume(const ScanMark& mark) {
  out_ = start_ + mark.bytes;
  pending_ = std::uint64_t{mark.partial} << 56;
  used_ = mark.partialBits;
}

std::size_t ScanWriter::FinishWith(const std::uint8_t* rest, std::size_t count) {
  // Only whole bytes go out: the pending partial byte is dropped because the first byte of `rest`
  // already holds its bits.
  out_ = WriteBytes(out_, pending_, used_ / 8);
  std::memcpy(out_, rest, count);
  out_ += count;
  pending_ = 0;
  used_ = 0;
  return static_cast<std::size_t>(out_ - start_);
}

}  // namespace kestrune::jpeg
