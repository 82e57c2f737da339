#pragma once

#include <QRgb>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "compressor.h"
#include "jpeg_buffer.h"
#include "page_squares.h"

namespace kestrune::jpeg {

// A square's coefficient blocks: four of luma (2 × 2), then Cb and Cr.
inline constexpr int kLumaBlocks = 4;
inline constexpr std::size_t kCoefficientsOfASquare = static_cast<std::size_t>(kLumaBlocks + 2) * DCTSIZE2;

// The coefficients of squares met on earlier pages, by their pixels: the
// pages of a batch share nearly all their squares, so libjpeg need encode
// only the new ones.
class SquareMemo {
 public:
  // The square's kCoefficientsOfASquare coefficients; nullptr when it is not remembered.
  const JCOEF* Find(std::uint64_t hash, const QRgb* pixels) const;
  // Forgets everything first once kMostSquares are remembered, so that its
  // memory stays small however many pages come.
  void Remember(std::uint64_t hash, const QRgb* pixels, const JCOEF* coefficients);

 private:
  static constexpr std::size_t kMostSquares = 1024;

  std::vector<QRgb> pixels_;        // kSquarePixels each
  std::vector<JCOEF> coefficients_;  // kCoefficientsOfASquare each
  std::unordered_multimap<std::uint64_t, std::uint32_t> byHash_;
};

// Encodes the page that `squares` describe, with the page settings, from the
// coefficients of its distinct squares: libjpeg encodes each new one once, in
// a small picture of its own, and they are read back and handed to it for the
// whole page. Since the sides are whole squares, the page is not smoothed and
// each square is subsampled with the same rounding wherever it lies, a
// square's coefficients depend on its own pixels only, so the bytes are those
// of encoding the page's lines. Throws as JpegEncoder::Encode does.
void EncodeBySquares(const PageSquares& squares, SquareMemo& memo, JpegBuffer& out);

}  // namespace kestrune::jpeg
