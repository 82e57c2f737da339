#pragma once

#include <QtEndian>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kestrune::jpeg {

// Where a scan stands between two bit strings: the bytes written whole,
// stuffed, and the bits so far of the byte after them. Two scans with the
// same bits after two marks of the same partial byte go on with the same
// bytes.
struct ScanMark {
  std::size_t bytes = 0;
  std::uint8_t partial = 0;  // from the most significant bit on, the rest 0
  int partialBits = 0;

  bool SameByteAs(const ScanMark& other) const { return partial == other.partial && partialBits == other.partialBits; }
};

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
    // The state is worked on in locals: kept in the members, every byte
    // stored through `out_` might change them, so each word went through
    // memory, and writing the scan took twice as long.
    Bits state{out_, pending_, used_};
    for (; bits >= 64; bits -= 64) Put(state, *words++, 64);
    if (bits != 0) Put(state, *words, static_cast<int>(bits));
    out_ = state.out;
    pending_ = state.pending;
    used_ = state.used;
  }

  // Fills out the last byte and tells how many bytes were written.
  std::size_t Finish();

  ScanMark Mark() const;
  // Goes on from `mark` of another scan whose first mark.bytes bytes are
  // already at the start of this one's output.
  void Resume(const ScanMark& mark);
  // Ends the scan with the bytes of another from a mark of the same partial
  // byte as Mark() now, when the bits after both are the same; tells how
  // many bytes were written in all.
  std::size_t FinishWith(const std::uint8_t* rest, std::size_t count);

 private:
  struct Bits {
    std::uint8_t* out;
    std::uint64_t pending;  // bits not yet written, from the most significant on
    int used;               // how many of them
  };

  void Put(Bits& state, std::uint64_t word, int bits) {
    state.pending |= word >> state.used;
    const int total = state.used + bits;
    if (total < 64) {
      state.used = total;
      return;
    }
    state.out = WriteWord(state.out, state.pending);
    state.pending = state.used == 0 ? 0 : word << (64 - state.used);
    state.used = total - 64;
  }
  // The 8 bytes of `bits`, from the most significant on, at `out`; returns
  // where the next byte goes. Most words hold no byte 0xFF and go out whole.
  std::uint8_t* WriteWord(std::uint8_t* out, std::uint64_t bits) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    const std::uint64_t inverted = ~bits;  // a 0xFF byte is a zero byte of this
    if (((inverted - kOnes) & ~inverted & kHighs) != 0) return WriteBytes(out, bits, 8);
    const std::uint64_t bigEndian = qToBigEndian(bits);
    std::memcpy(out, &bigEndian, sizeof bigEndian);
    return out + sizeof bigEndian;
  }
  // The first `count` bytes of `bits`, from the most significant on, each
  // 0xFF followed by a 0x00, at `out`; returns where the next byte goes.
  std::uint8_t* WriteBytes(std::uint8_t* out, std::uint64_t bits, int count);

  std::uint8_t* start_;
  std::uint8_t* out_;
  bool dropOneStuffing_;
  std::uint64_t pending_ = 0;  // bits not yet written, from the most significant on
  int used_ = 0;               // how many of them
};

}  // namespace kestrune::jpeg
