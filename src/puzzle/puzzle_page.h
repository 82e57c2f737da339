#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <cstdint>

#include "grid_layout.h"
#include "random_source.h"

namespace kestrune {

// Pixel format of every page: 32-bit 0xffRRGGBB, the format screens draw fastest.
inline constexpr QImage::Format kPageFormat = QImage::Format_RGB32;

struct PuzzleTexts {
  QString baseText;
  QString oddText;
};

// What one DrawPuzzle call laid out and where the odd cell went.
struct DrawnPuzzle {
  GridLayout layout;
  std::uint32_t oddIndex = 0;
};

// Sizes the blank template `pageBitmap` and returns a new white page of that size.
// The template itself is never drawn on.
QImage ResetPage(QImage& pageBitmap, std::int32_t width, std::int32_t height);

// Lays out the grid on `page`, takes exactly one draw from `random` for the odd
// cell and draws every cell in black. Throws Error("ゼロによる除算") before the
// draw, leaving page and random untouched, when the texts measure zero height.
DrawnPuzzle DrawPuzzle(QImage& page, const PuzzleTexts& texts, RandomSource& random,
                       const QFont& font);

}  // namespace kestrune
