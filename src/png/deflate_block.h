#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kestrune {

// One step of a DEFLATE stream: a literal byte, or a copy of `length` bytes
// (3 to 258) from `distance` bytes back (1 to 32768).
struct DeflateToken {
  std::uint16_t length;  // 0 for a literal
  std::uint16_t value;   // the literal, or the distance
};

inline constexpr int kLongestCopy = 258;
inline constexpr int kShortestCopy = 3;
inline constexpr int kFarthestCopy = 32768;

// Bits into bytes, the first bit the lowest, as DEFLATE packs them.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void Put(std::uint32_t bits, int count) {
    pending_ |= static_cast<std::uint64_t>(bits) << filled_;
    filled_ += count;
    while (filled_ >= 8) {
      out_.push_back(static_cast<std::uint8_t>(pending_));
      pending_ >>= 8;
      filled_ -= 8;
    }
  }
  // Pads the last byte with zeros.
  void Finish() {
    if (filled_ > 0) out_.push_back(static_cast<std::uint8_t>(pending_));
    pending_ = 0;
    filled_ = 0;
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::uint64_t pending_ = 0;
  int filled_ = 0;
};

// About the bits a token takes in a block of a page, before the block's
// codes are known: for choosing between ways of writing the same bytes.
class TokenBits {
 public:
  TokenBits();

  int Of(DeflateToken token) const;

 private:
  std::vector<std::uint8_t> literalLengths_;
  std::vector<std::uint8_t> distances_;
};

// Writes `tokens` as one DEFLATE block, with Huffman codes fitted to them or
// the fixed codes, whichever is shorter. Throws std::bad_alloc.
void WriteDeflateBlock(std::span<const DeflateToken> tokens, bool last, BitWriter& out);

}  // namespace kestrune
