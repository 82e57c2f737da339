#pragma once

#include <QImage>

#include "puzzle/page_font.h"
#include "puzzle/puzzle_page.h"

namespace kestrune {

// A drawn ぬ/め page of the given size, the same for the same seed.
inline QImage DrawnTestPage(int size, std::uint32_t seed = 42) {
  QImage pageBitmap;
  QImage page = ResetPage(pageBitmap, size, size);
  RandomSource random(seed);
  DrawPuzzle(page, {"ぬ", "め"}, random, PageFont(96));
  return page;
}

}  // namespace kestrune
