#pragma once

#include <QRgb>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "coded_mcus.h"
#include "compressor.h"
#include "jpeg_buffer.h"
#include "page_squares.h"
#include "reference_scans.h"

namespace kestrune::jpeg {

// A pair of squares one after the other on a page, by the memo's numbers,
// and the entry of the coded bits of the second after the first.
struct PairSlot {
  std::uint64_t pair = UINT64_MAX;
  std::uint32_t entry = CodedMcus::kNone;
  McuKey key;
};

// The pairs of the pages met, open addressing, and the slots used; its
// entries are those of a generation of CodedMcus, and none while `valid` is
// false (a page failed between finding its pairs and coding the new ones).
struct PairTable {
  std::vector<PairSlot> table;
  std::vector<std::uint32_t> filled;
  std::uint64_t generation = 0;
  bool valid = false;
};

// What an encoder keeps of the pages before, for one quality: the
// coefficients of the squares met, by their kinds and pixels, the coded bits
// of squares after the DC values they were predicted from, the headers of
// each page size, the scans of the plain page of a batch and what finding
// the squares of the pages before left. The pages of a
// batch share nearly all their squares, so libjpeg need encode only the new
// ones.
class SquareMemo {
 public:
  // Most squares and coded squares kept; past them it forgets.
  static constexpr std::size_t kMostSquares = 1024;
  static constexpr std::size_t kMostMcus = 16384;

  explicit SquareMemo(int quality = kJpegQuality) : quality_(quality) {}
  int Quality() const { return quality_; }
  std::size_t Count() const { return kinds_.size(); }

  // The numbers under which the distinct squares of `squares` are
  // remembered, the new ones encoded by libjpeg, through `scratch`, and
  // remembered first. Forgets everything first when what it keeps and the
  // page's squares would pass kMostSquares, so that its memory stays small
  // however many pages come; the numbers hold until the next call.
  std::vector<std::uint32_t> Remember(const PageSquares& squares, JpegBuffer& scratch);
  // How many distinct squares of `squares` it neither holds nor met on the
  // last page that went by lines: those the pages to come would not pay back
  // if this page went by squares.
  std::size_t Unforeseen(const PageSquares& squares) const;
  // Notes the squares of a page that goes by lines, for Unforeseen.
  void NoteLinesPage(const PageSquares& squares);

  // The kCoefficientsOfASquare coefficients of square `square`.
  const JCOEF* CoefficientsOf(std::uint32_t square) const {
    return coefficients_.data() + static_cast<std::size_t>(square) * kCoefficientsOfASquare;
  }
  const JCOEF* AllCoefficients() const { return coefficients_.data(); }

  CodedMcus& Mcus() { return mcus_; }
  ReferenceScans& Reference() { return reference_; }
  // What finding the squares of the pages before left.
  SquareBook& Book() { return book_; }
  // The pairs of squares of the pages met, kept for the next.
  PairTable& Pairs() { return pairs_; }
  // The bytes of a page of this size before its entropy-coded data, as
  // libjpeg writes them: made once a size, through `scratch`.
  const std::vector<std::uint8_t>& HeaderOf(int width, int height, JpegBuffer& scratch);

  // Leaves out the first stuffed byte of the next page: for the tests that
  // show a fault there is caught.
  void DropOneStuffing() { dropOneStuffing_ = true; }
  bool TakeDropOneStuffing() { return std::exchange(dropOneStuffing_, false); }

 private:
  std::uint32_t Find(std::uint64_t hash, SquareKind kind, const QRgb* pixels) const;
  void Forget();

  int quality_;
  std::vector<QRgb> pixels_;  // kSquarePixels each
  std::vector<SquareKind> kinds_;
  std::vector<JCOEF> coefficients_;  // kCoefficientsOfASquare each
  std::unordered_multimap<std::uint64_t, std::uint32_t> byHash_;
  CodedMcus mcus_;
  ReferenceScans reference_;
  SquareBook book_;
  PairTable pairs_;
  std::vector<std::uint64_t> linesPage_;  // the hashes of its squares, sorted
  std::map<std::pair<int, int>, std::vector<std::uint8_t>> headers_;
  bool dropOneStuffing_ = false;
};

// Encodes the page that `squares` describe, with the page settings, from the
// coded bits of its squares: libjpeg makes the headers, the coefficients of
// each new square, in a small picture of their own, and the coded bits of
// each new square after the DC values it is predicted from; the scan is these
// bits one after another. Since the page is not smoothed and each square is
// subsampled with the same rounding wherever it lies, a square's coefficients
// depend on its own pixels and kind only, and its coded bits on them and the
// DC values of the square before, so the bytes are those of encoding the
// page's lines. The bytes of the plain page's scan are taken up to the
// page's first row of squares that differs from it, and after its last, from
// the plain scan shifted to the same bit of a byte. Throws as
// JpegEncoder::Encode does. The page is left in `out` as pieces, valid until
// the memo's next page.
void EncodeBySquares(const PageSquares& squares, SquareMemo& memo, JpegBuffer& out);

}  // namespace kestrune::jpeg
