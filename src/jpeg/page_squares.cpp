#include "page_squares.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <unordered_map>

namespace kestrune::jpeg {

namespace {

constexpr int kSide = kSquareSide;
using Band = std::array<const QRgb*, kSide>;  // the lines of one row of squares

// Two running sums over a square's pixels, two at a time (the second weighs
// each pair by its place), mixed at the end: plain additions where
// multiplying every word took a fifth of a page's time. Equal hashes are
// compared pixel by pixel, so this only has to tell squares apart well, not
// perfectly.
struct SquareHash {
  std::uint64_t sum = 0;
  std::uint64_t weighted = 0;

  void Add(const QRgb* pixels) {
    for (int i = 0; i < kSide; i += 2) {
      std::uint64_t pair = 0;
      std::memcpy(&pair, pixels + i, sizeof pair);
      sum += pair;
      weighted += sum;
    }
  }
  std::uint64_t Value() const {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
    const std::uint64_t mixed = (sum ^ (weighted >> 29) ^ (weighted << 35)) * kMultiplier;
    return mixed ^ (mixed >> 32);
  }
};

bool SameSquare(const QRgb* square, const Band& lines, int x) {
  for (std::size_t y = 0; y < lines.size(); ++y) {
    if (std::memcmp(square + y * kSide, lines[y] + x, kSide * sizeof(QRgb)) != 0) return false;
  }
  return true;
}

// Sets a square's kind apart in its hash: a square cut short, filled out,
// may have the pixels of a whole one.
std::uint64_t WithKind(std::uint64_t hash, SquareKind kind) {
  constexpr std::uint64_t kKindMultiplier = 0xC2B2AE3D27D4EB4Fu;
  return hash + static_cast<std::uint64_t>(kind.width * (kSide + 1) + kind.height) * kKindMultiplier;
}

int CeilSquares(int side) { return (side + kSide - 1) / kSide; }

class SquareFinder {
 public:
  SquareFinder(const PageSource& page, std::size_t mostDistinct)
      : page_(page), mostDistinct_(mostDistinct), scratch_(static_cast<std::size_t>(page.Width()) * kSide) {
    squares_.columns = CeilSquares(page.Width());
    squares_.rows = CeilSquares(page.Height());
    squares_.lastWidth = page.Width() - (squares_.columns - 1) * kSide;
    squares_.lastHeight = page.Height() - (squares_.rows - 1) * kSide;
    squares_.ids.resize(static_cast<std::size_t>(squares_.columns) * static_cast<std::size_t>(squares_.rows));
    // Whole squares across; the last column is filled out apart.
    wholeColumns_ = page.Width() / kSide;
  }

  std::optional<PageSquares> Find() {
    for (int row = 0; row < squares_.rows; ++row) {
      if (!FindRow(row)) return std::nullopt;
    }
    return std::move(squares_);
  }

 private:
  // False once there are too many distinct squares.
  bool FindRow(int row) {
    const int height = row == squares_.rows - 1 ? squares_.lastHeight : kSide;
    Band lines{};
    bool held = height == kSide;  // every line held by the page, none built in scratch
    for (int y = 0; y < kSide; ++y) {
      if (y >= height) {
        // Below the page: its last line again, as libjpeg repeats it.
        lines[static_cast<std::size_t>(y)] = lines[static_cast<std::size_t>(height - 1)];
        continue;
      }
      QRgb* scratch = scratch_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(page_.Width());
      lines[static_cast<std::size_t>(y)] = page_.Line(row * kSide + y, scratch);
      held = held && lines[static_cast<std::size_t>(y)] != scratch;
    }
    std::uint32_t* ids = RowIds(row);
    // Rows of squares made of the very same lines (the grid repeats every few
    // rows) have the same squares.
    if (held) {
      const auto [earlier, isNew] = rowsByLines_.try_emplace(lines, row);
      if (!isNew) {
        std::copy_n(RowIds(earlier->second), squares_.columns, ids);
        return true;
      }
    }
    // The squares' hashes line by line, so the page is read in order.
    hashes_.assign(static_cast<std::size_t>(wholeColumns_), SquareHash{});
    for (const QRgb* line : lines) {
      for (std::size_t column = 0; column < hashes_.size(); ++column) hashes_[column].Add(line + column * kSide);
    }
    const SquareKind wholeWidth{kSide, height};
    for (int column = 0; column < wholeColumns_; ++column) {
      const std::uint64_t hash = WithKind(hashes_[static_cast<std::size_t>(column)].Value(), wholeWidth);
      const std::optional<std::uint32_t> id = IdOf(lines, column * kSide, wholeWidth, hash);
      if (!id) return false;
      ids[column] = *id;
    }
    if (wholeColumns_ < squares_.columns) {
      const std::optional<std::uint32_t> id = IdOfLast(lines, {squares_.lastWidth, height});
      if (!id) return false;
      ids[wholeColumns_] = *id;
    }
    return true;
  }

  // The square of the last column, cut short: filled out with its last
  // column as libjpeg fills it.
  std::optional<std::uint32_t> IdOfLast(const Band& lines, SquareKind kind) {
    const int x = wholeColumns_ * kSide;
    Band filled{};
    SquareHash hash;
    for (std::size_t y = 0; y < lines.size(); ++y) {
      QRgb* out = lastSquare_.data() + y * kSide;
      std::copy_n(lines[y] + x, kind.width, out);
      std::fill(out + kind.width, out + kSide, out[kind.width - 1]);
      filled[y] = out;
      hash.Add(out);
    }
    return IdOf(filled, 0, kind, WithKind(hash.Value(), kind));
  }

  std::optional<std::uint32_t> IdOf(const Band& lines, int x, SquareKind kind, std::uint64_t hash) {
    const auto [first, last] = idsByHash_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
      if (squares_.kinds[it->second] == kind && SameSquare(squares_.PixelsOf(it->second), lines, x)) {
        return it->second;
      }
    }
    if (squares_.Count() == mostDistinct_) return std::nullopt;
    const auto id = static_cast<std::uint32_t>(squares_.Count());
    for (const QRgb* line : lines) squares_.pixels.insert(squares_.pixels.end(), line + x, line + x + kSide);
    squares_.kinds.push_back(kind);
    squares_.hashes.push_back(hash);
    idsByHash_.emplace(hash, id);
    return id;
  }

  std::uint32_t* RowIds(int row) {
    return squares_.ids.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(squares_.columns);
  }

  const PageSource& page_;
  const std::size_t mostDistinct_;
  int wholeColumns_ = 0;
  std::vector<QRgb> scratch_;  // kSide lines the page may build its lines in
  std::array<QRgb, kSquarePixels> lastSquare_{};
  PageSquares squares_;
  std::vector<SquareHash> hashes_;  // of the row of squares at hand
  std::map<Band, int> rowsByLines_;
  std::unordered_multimap<std::uint64_t, std::uint32_t> idsByHash_;
};

}  // namespace

std::optional<PageSquares> FindPageSquares(const PageSource& page, std::size_t mostDistinct) {
  return SquareFinder(page, mostDistinct).Find();
}

}  // namespace kestrune::jpeg
