#pragma once

#include <QRgb>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "puzzle/page_source.h"

namespace kestrune {

// A page of pure black and white as the rows of its 1-bit PNG: each distinct
// row once, as its filter byte (none) and its pixels 8 to a byte, white 1,
// the bits past the width 0; and for every line, which row it is. A page has
// a few dozen distinct rows however tall it is, which the writer makes use of.
class PageRows {
 public:
  // False, the rows left unfinished, when a pixel is neither black nor white.
  // Throws std::bad_alloc.
  bool Read(const PageSource& page);

  int Width() const { return width_; }
  int Height() const { return static_cast<int>(lines_.size()); }
  // Bytes of one row in the file, its filter byte included.
  std::size_t RowBytes() const { return rowBytes_; }
  std::size_t Count() const { return count_; }
  const std::uint8_t* Row(std::int32_t row) const { return bytes_.data() + static_cast<std::size_t>(row) * rowBytes_; }
  std::int32_t RowOf(int y) const { return lines_[static_cast<std::size_t>(y)]; }
  const std::uint8_t* LineBytes(int y) const { return Row(RowOf(y)); }

 private:
  // One slot of the open-addressed tables below: a key and its row.
  struct Slot {
    std::uint64_t key = 0;
    std::int32_t row = -1;
  };
  std::int32_t Add(const QRgb* line);
  static Slot* FindSlot(std::vector<Slot>& table, std::uint64_t key);
  static void Grow(std::vector<Slot>& table);

  int width_ = 0;
  std::size_t rowBytes_ = 0;
  std::size_t count_ = 0;
  std::vector<std::uint8_t> bytes_;  // the distinct rows, one after another
  std::vector<std::int32_t> lines_;  // each line's row
  std::vector<QRgb> scratch_;
  std::vector<Slot> byLine_;     // a line the page holds, by its address
  std::vector<Slot> byContent_;  // a row, by a hash of its bytes
  std::size_t lineKeys_ = 0;
  std::size_t contentKeys_ = 0;
};

}  // namespace kestrune
