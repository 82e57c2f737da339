#include "page_blocks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <unordered_map>

namespace kestrune {

namespace {

constexpr int kSide = PageBlocks::kBlockSide;
using Band = std::array<const QRgb*, kSide>;  // the lines of one row of squares

// Spreads the square's pixels over 64 bits; four independent lanes keep the
// multiplier busy. Equal hashes are compared pixel by pixel, so this only has
// to tell squares apart well, not perfectly.
std::uint64_t HashSquare(const Band& lines, int x) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
  std::array<std::uint64_t, 4> lanes{1, 2, 3, 4};
  for (const QRgb* line : lines) {
    const QRgb* pixels = line + x;
    for (int i = 0; i < kSide; i += 2 * static_cast<int>(lanes.size())) {
      for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
        std::uint64_t pair = 0;
        std::memcpy(&pair, pixels + i + 2 * lane, sizeof pair);
        lanes[lane] = (lanes[lane] ^ pair) * kMultiplier;
        lanes[lane] ^= lanes[lane] >> 32;
      }
    }
  }
  return ((lanes[0] * 3 + lanes[1]) * 3 + lanes[2]) * 3 + lanes[3];
}

bool SameSquare(const QRgb* square, const Band& lines, int x) {
  for (int y = 0; y < kSide; ++y) {
    if (std::memcmp(square + y * kSide, lines[y] + x, kSide * sizeof(QRgb)) != 0) return false;
  }
  return true;
}

class BlockFinder {
 public:
  BlockFinder(const PageSource& page, std::size_t mostDistinct)
      : page_(page), mostDistinct_(mostDistinct), scratch_(static_cast<std::size_t>(page.Width()) * kSide) {
    blocks_.columns = page.Width() / kSide;
    blocks_.rows = page.Height() / kSide;
    blocks_.ids.resize(static_cast<std::size_t>(blocks_.columns) * static_cast<std::size_t>(blocks_.rows));
  }

  std::optional<PageBlocks> Find() {
    for (int row = 0; row < blocks_.rows; ++row) {
      if (!FindRow(row)) return std::nullopt;
    }
    return std::move(blocks_);
  }

 private:
  // False once there are too many distinct squares.
  bool FindRow(int row) {
    Band lines{};
    bool held = true;  // every line held by the page, none built in scratch
    for (int y = 0; y < kSide; ++y) {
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
        std::copy_n(RowIds(earlier->second), blocks_.columns, ids);
        return true;
      }
    }
    for (int column = 0; column < blocks_.columns; ++column) {
      const std::optional<std::uint32_t> id = IdOf(lines, column * kSide);
      if (!id) return false;
      ids[column] = *id;
    }
    return true;
  }

  std::optional<std::uint32_t> IdOf(const Band& lines, int x) {
    const std::uint64_t hash = HashSquare(lines, x);
    const auto [first, last] = idsByHash_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
      if (SameSquare(Square(it->second), lines, x)) return it->second;
    }
    if (blocks_.Count() == mostDistinct_) return std::nullopt;
    const auto id = static_cast<std::uint32_t>(blocks_.Count());
    for (const QRgb* line : lines) blocks_.pixels.insert(blocks_.pixels.end(), line + x, line + x + kSide);
    idsByHash_.emplace(hash, id);
    return id;
  }

  std::uint32_t* RowIds(int row) {
    return blocks_.ids.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(blocks_.columns);
  }
  const QRgb* Square(std::uint32_t id) const {
    return blocks_.pixels.data() + static_cast<std::size_t>(id) * PageBlocks::kBlockPixels;
  }

  const PageSource& page_;
  const std::size_t mostDistinct_;
  std::vector<QRgb> scratch_;  // kSide lines the page may build its lines in
  PageBlocks blocks_;
  std::map<Band, int> rowsByLines_;
  std::unordered_multimap<std::uint64_t, std::uint32_t> idsByHash_;
};

}  // namespace

std::optional<PageBlocks> FindPageBlocks(const PageSource& page, std::size_t mostDistinct) {
  return BlockFinder(page, mostDistinct).Find();
}

}  // namespace kestrune
