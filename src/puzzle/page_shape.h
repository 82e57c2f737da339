#pragma once

#include <QString>
#include <cstdint>

namespace kestrune {

// The sides the batch's pages may have, in pixels, both included.
inline constexpr std::int32_t kSmallestPageSide = 64;
inline constexpr std::int32_t kLargestPageSide = 8192;

// A page's width and height in pixels. A single side gives both, as
// the window's sizes are.
struct PageShape {
  std::int32_t width = 0;
  std::int32_t height = 0;

  constexpr PageShape() = default;
  constexpr PageShape(std::int32_t pageWidth, std::int32_t pageHeight) : width(pageWidth), height(pageHeight) {}
  // Implicit: a side stands for a page with both sides that long.
  constexpr PageShape(std::int32_t side) : width(side), height(side) {}

  bool EqualSides() const { return width == height; }
  // "512" for equal sides, "1080x1920" for others: how --size writes it.
  QString Text() const {
    return EqualSides() ? QString::number(width) : QString::number(width) + u'x' + QString::number(height);
  }
  bool operator==(const PageShape&) const = default;
};

}  // namespace kestrune
