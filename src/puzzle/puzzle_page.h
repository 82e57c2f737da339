#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <cstdint>

#include "puzzle_plan.h"
#include "random_source.h"

namespace kestrune {

// Pixel format of every page: 32-bit 0xffRRGGBB, the format screens draw fastest.
inline constexpr QImage::Format kPageFormat = QImage::Format_RGB32;

struct PuzzleTexts {
  QString baseText;
  QString oddText;
};

// Sizes the blank template `pageBitmap` and returns a new white page of that size.
// The template itself is never drawn on.
QImage ResetPage(QImage& pageBitmap, std::int32_t width, std::int32_t height);

// Measures the texts in `font`, plans the page (PlanPuzzle: one draw from
// `random`) and draws every cell in black. On the zero-height error the page
// and `random` are left untouched.
DrawnPuzzle DrawPuzzle(QImage& page, const PuzzleTexts& texts, RandomSource& random,
                       const QFont& font);

}  // namespace kestrune
