#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "compressor.h"
#include "jpeg_buffer.h"

namespace kestrune::jpeg {

// A square's coefficient blocks: four of luma (2 × 2), then Cb and Cr.
inline constexpr int kLumaBlocks = 4;
inline constexpr int kBlocksOfASquare = kLumaBlocks + 2;
inline constexpr std::size_t kCoefficientsOfASquare = static_cast<std::size_t>(kBlocksOfASquare) * DCTSIZE2;

// The DC values a square's coding is predicted from: those of the last
// luma, Cb and Cr blocks of the square before it (0 for the first).
using DcPrediction = std::array<JCOEF, 3>;
DcPrediction PredictionAfter(const JCOEF* coefficients);

// What the coded bits of a square (libjpeg's MCU) depend on: its
// coefficients, by the number its memo gives them, and the prediction.
struct McuKey {
  std::uint32_t square = 0;
  DcPrediction prediction{};

  bool operator==(const McuKey&) const = default;
};

// The coded bits of squares, each after the DC values it is predicted from,
// as libjpeg codes them with the page settings' Huffman tables. They are
// libjpeg's own: it codes each new square with the prediction taken off its
// DC values, after a restart, where the prediction is 0, so that its bits
// stand alone between markers.
class CodedMcus {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  std::uint32_t Find(const McuKey& key) const {
    const auto found = byKey_.find(key);
    return found == byKey_.end() ? kNone : found->second;
  }
  // Codes the squares of `keys`, none of them known, whose coefficients lie
  // at `coefficients` + square × kCoefficientsOfASquare, and remembers them
  // for Find. `scratch` takes the pictures on the way. Throws as Guarded does.
  void Code(const std::vector<McuKey>& keys, const JCOEF* coefficients, JpegBuffer& scratch, int quality);

  std::size_t Count() const { return entries_.size(); }
  const std::uint64_t* Words(std::uint32_t entry) const { return words_.data() + entries_[entry].first; }
  std::size_t Bits(std::uint32_t entry) const { return entries_[entry].bits; }
  void Clear();
  // Changes whenever an entry's number stops standing for the bits it stood
  // for, so that what was made from entries can tell it is out of date.
  std::uint64_t Generation() const { return generation_; }

  // Flips one bit of what is remembered: for the tests that show a fault
  // there is caught.
  void FlipBit(std::uint32_t entry, std::size_t bit);

 private:
  struct Entry {
    std::size_t first = 0;  // its first word
    std::size_t bits = 0;
  };
  struct KeyHash {
    std::size_t operator()(const McuKey& key) const;
  };

  // Learns, once, the bits of a square of zeros predicted from its own DC
  // values, which follows each coded square to mark where its bits end.
  void LearnTail(JpegBuffer& scratch, int quality);
  void Remember(const std::uint8_t* segment, std::size_t bytes);

  std::vector<std::uint64_t> words_;
  std::vector<Entry> entries_;
  std::unordered_map<McuKey, std::uint32_t, KeyHash> byKey_;
  std::vector<std::uint8_t> tail_;  // as bits, one a byte
  std::uint64_t generation_ = 0;
};

}  // namespace kestrune::jpeg
