#pragma once

#include <QtEndian>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kestrune::jpeg {

// Writes the entropy-coded data of a scan from coded bit strings, as libjpeg
// writes it: each byte 0xFF followed by a 0x00, the last byte filled out with
// 1-bits.
class ScanWriter {
 public:
  // Writes from `out` on, which must have room for MostBytes() of all the bits
  // appended. `dropOneStuffing` leaves out the first stuffed 0x00: for the
  // tests that show a fault there is caught.
  explicit ScanWriter(std::uint8_t* out, bool dropOneStuffing = false)
      : start_(out), out_(out), dropOneStuffing_(dropOneStuffing) {}

  // Room for the bytes of `bits` bits, each stuffed.
  static std::size_t MostBytes(std::size_t bits) { return 2 * ((bits + 7) / 8); }

  // Appends the first `bits` bits of `words`, from the most significant bit
  // of the first word on; the bits of the last word past them are 0.
  void Append(const std::uint64_t* words, std::size_t bits) {
    for (; bits >= 64; bits -= 64) Put(*words++, 64);
    if (bits != 0) Put(*words, static_cast<int>(bits));
  }

  // Fills out the last byte and tells how many bytes were written.
  std::size_t Finish();

 private:
  void Put(std::uint64_t word, int bits) {
    pending_ |= word >> used_;
    const int total = used_ + bits;
    if (total < 64) {
      used_ = total;
      return;
    }
    WriteWord(pending_);
    pending_ = used_ == 0 ? 0 : word << (64 - used_);
    used_ = total - 64;
  }
  // The 8 bytes of `bits`, from the most significant on: most words hold no
  // byte 0xFF and go out whole.
  void WriteWord(std::uint64_t bits) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    const std::uint64_t inverted = ~bits;  // a 0xFF byte is a zero byte of this
    if (((inverted - kOnes) & ~inverted & kHighs) != 0) {
      WriteBytes(bits, 8);
      return;
    }
    const std::uint64_t bigEndian = qToBigEndian(bits);
    std::memcpy(out_, &bigEndian, sizeof bigEndian);
    out_ += sizeof bigEndian;
  }
  // The first `count` bytes of `bits`, from the most significant on, each
  // 0xFF followed by a 0x00.
  void WriteBytes(std::uint64_t bits, int count);

  std::uint8_t* start_;
  std::uint8_t* out_;
  bool dropOneStuffing_;
  std::uint64_t pending_ = 0;  // bits not yet written, from the most significant on
  int used_ = 0;               // how many of them
};

}  // namespace kestrune::jpeg
