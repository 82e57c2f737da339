#pragma once

#include <QRgb>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "compressor.h"
#include "puzzle/page_source.h"

namespace kestrune::jpeg {

inline constexpr int kSquarePixels = kSquareSide * kSquareSide;

// How much of a square lies on the page: all of it but in the last column or
// row of squares of a page whose sides are not whole squares. libjpeg fills
// the rest by repeating the last column and line, and makes the blocks wholly
// outside the page of their neighbour's DC alone, so a square cut short is
// encoded unlike a whole one with the same pixels: its kind is part of it.
struct SquareKind {
  int width = kSquareSide;
  int height = kSquareSide;

  bool operator==(const SquareKind&) const = default;
  bool Whole() const { return width == kSquareSide && height == kSquareSide; }
};

class SquareBook;

// A page cut into squares, libjpeg's unit: a puzzle page has few different
// ones, since its grid repeats and only the odd cell and the margins differ.
struct PageSquares {
  int columns = 0;
  int rows = 0;
  // The kind of the squares of the last column and of the last row.
  int lastWidth = kSquareSide;
  int lastHeight = kSquareSide;
  // For each square in reading order, the number of the first one like it.
  std::vector<std::uint32_t> ids;
  // For each row of squares, a name that rows of the same squares may share
  // (those found as a row met before), or kNoName.
  static constexpr std::uint32_t kNoName = UINT32_MAX;
  std::vector<std::uint32_t> rowNames;
  // The distinct squares in order of their numbers, each kSquareSide lines of
  // kSquareSide pixels (a square cut short filled out as libjpeg fills it): a
  // picture one square wide with one square below the other.
  std::vector<QRgb> pixels;
  // Each distinct square's kind, and a hash of its kind and pixels; equal
  // squares have equal ones.
  std::vector<SquareKind> kinds;
  std::vector<std::uint64_t> hashes;
  // The book that found them, while it has not started again, and the
  // number each distinct square has there.
  const SquareBook* book = nullptr;
  std::uint64_t bookRound = 0;
  std::vector<std::uint32_t> bookSquares;

  std::size_t Count() const { return pixels.size() / kSquarePixels; }
  const QRgb* PixelsOf(std::size_t square) const { return pixels.data() + square * kSquarePixels; }
};

// What finding squares keeps from one page to the next: the lines met, by
// their pixels, the rows of squares made of them, and the squares met. The
// pages of a batch, and the window's one after another, share nearly all
// their lines, so a page reads each of its lines once and takes the squares
// of a row of squares met before without looking at them again.
class SquareBook {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;
  // Past these (4 MiB of lines, 2 MiB of squares) it forgets everything
  // before the next page; lines past the first are read as before but not
  // kept.
  static constexpr std::size_t kMostLinePixels = std::size_t{1} << 20;
  static constexpr std::size_t kMostSquares = 2048;

  // A row of squares by the numbers of its lines, the last repeated below a
  // page's end, and how many of them lie on the page.
  struct RowKey {
    std::array<std::uint32_t, kSquareSide> lines{};
    int height = kSquareSide;
    bool operator==(const RowKey&) const = default;
  };

  // Starts a page `width` pixels wide.
  void Begin(int width);
  // The number of a line of the page with these pixels; kNone once no more
  // are kept. `held`: the page holds the line, so the same pointer later in
  // the page has the same pixels.
  std::uint32_t LineOf(const QRgb* line, bool held);
  // The number of a row of squares met before; kNone when it is new.
  std::uint32_t RowOf(const RowKey& key) const;
  // Notes a new row of squares, `columns` numbers of squares, and gives its number.
  std::uint32_t NoteRow(const RowKey& key, const std::uint32_t* squares, std::size_t columns);
  // The numbers of the squares of row `row`, one a column.
  const std::uint32_t* SquaresOfRow(std::uint32_t row) const { return rowSquares_.data() + row; }
  // The number of the square of `kind` whose lines start at `lines` + x,
  // noted when new; `hash` is its hash.
  std::uint32_t SquareOf(const std::array<const QRgb*, kSquareSide>& lines, int x, SquareKind kind, std::uint64_t hash);

  // The number the square memo holding the book gave a square, kNone before
  // it does; the memo forgets them all when it forgets its squares.
  std::uint32_t MemoNumberOf(std::uint32_t square) const { return memoNumbers_[square]; }
  void NoteMemoNumber(std::uint32_t square, std::uint32_t number) { memoNumbers_[square] = number; }
  void ForgetMemoNumbers() { std::fill(memoNumbers_.begin(), memoNumbers_.end(), kNone); }
  // Changes whenever the book starts again, its squares' numbers with it.
  std::uint64_t Round() const { return round_; }

  const QRgb* PixelsOf(std::uint32_t square) const { return pixels_.data() + std::size_t{square} * kSquarePixels; }
  SquareKind KindOf(std::uint32_t square) const { return kinds_[square]; }
  std::uint64_t HashOf(std::uint32_t square) const { return hashes_[square]; }
  std::size_t Count() const { return kinds_.size(); }

 private:
  struct RowKeyHash {
    std::size_t operator()(const RowKey& key) const;
  };
  struct HeldLine {
    const QRgb* line = nullptr;
    std::uint32_t number = kNone;
  };

  void Clear();
  std::uint32_t FindLine(const QRgb* line, std::uint64_t hash) const;

  int width_ = -1;
  std::vector<QRgb> linePixels_;  // width_ each
  std::unordered_multimap<std::uint64_t, std::uint32_t> linesByHash_;
  // The page's held lines by their pointers, open addressing, and the slots used.
  std::vector<HeldLine> held_;
  std::vector<std::uint32_t> heldUsed_;
  std::unordered_map<RowKey, std::uint32_t, RowKeyHash> rows_;  // where in rowSquares_
  std::vector<std::uint32_t> rowSquares_;
  std::vector<QRgb> pixels_;  // kSquarePixels each
  std::vector<SquareKind> kinds_;
  std::vector<std::uint64_t> hashes_;
  std::vector<std::uint32_t> memoNumbers_;
  std::unordered_multimap<std::uint64_t, std::uint32_t> squaresByHash_;
  std::uint64_t round_ = 0;
};

// The squares of `page`; nothing once more than `mostDistinct` of them differ.
// `book` is what the pages before left, and is left for the next.
std::optional<PageSquares> FindPageSquares(const PageSource& page, std::size_t mostDistinct, SquareBook& book);
// The same from nothing kept.
std::optional<PageSquares> FindPageSquares(const PageSource& page, std::size_t mostDistinct);

}  // namespace kestrune::jpeg
