#include "scan_writer.h"

namespace kestrune::jpeg {

namespace {

constexpr std::uint8_t kMarkerByte = 0xFF;

}  // namespace

void ScanWriter::WriteBytes(std::uint64_t bits, int count) {
  for (int i = 0; i < count; ++i) {
    const auto byte = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    *out_++ = byte;
    if (byte != kMarkerByte) continue;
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
    const std::uint64_t fill = ~std::uint64_t{0} >> used_;
    WriteBytes(pending_ | fill, bytes);
    pending_ = 0;
    used_ = 0;
  }
  return static_cast<std::size_t>(out_ - start_);
}

}  // namespace kestrune::jpeg
