#pragma once

#include <QByteArray>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <optional>
#include <random>

#include <gtest/gtest.h>
#include "jpeg/jpeg_encoder.h"

#include "puzzle/font_families.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_font.h"
#include "puzzle/puzzle_plan.h"
#include "puzzle/random_source.h"

namespace kestrune {

// What the window's DrawPuzzle step does: plans a page of the raster's size
// from `random` and draws it on the raster.
inline PuzzlePlan DrawPuzzleOn(QImage& page, const PuzzleTexts& texts, RandomSource& random, const QFont& font) {
  const PageDrawing drawing(texts, font);
  const PuzzlePlan plan = drawing.Plan(page.width(), page.height(), random);
  drawing.Draw(page, plan);
  return plan;
}

// The page font anti-aliased at a size off Unifont's pixel grid: its texts
// have grey edges, stamped only where no two cells' inks meet.
inline QFont SmoothPageFont(int pixels = 23) {
  QFont smooth = PageFont(96);
  smooth.setStyleStrategy(QFont::PreferAntialias);
  smooth.setPixelSize(pixels);
  return smooth;
}

// Grey glyphs too large for Qt's glyph cache, whose edges change with where
// they are drawn: such pages are drawn with the font, text by text.
inline QFont UnstampedGreyFont() { return SmoothPageFont(72); }

// Texts whose ink reaches higher than the top margin and further down than a
// row, in DejaVu Sans without anti-aliasing (Unifont's ink stays within its
// line; stacked marks in DejaVu Sans do not). Nothing when the font is missing.
inline std::optional<QFont> TallInkFont() {
  QFont font("DejaVu Sans");
  if (QFontInfo(font).family() != font.family()) return std::nullopt;
  font.setPixelSize(19);
  font.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::NoFontMerging));
  return font;
}
inline PuzzleTexts TallInkTexts() {
  return {"g\u0327\u0328\u0316\u0317\u0323\u0324", "a\u0301\u0301\u0301\u0301\u0301"};
}

// A drawn ぬ/め page of the given size, the same for the same seed.
inline QImage DrawnTestPage(int size, std::uint32_t seed = 42) {
  const PageDrawing drawing({"ぬ", "め"}, PageFont(96));
  RandomSource random(seed);
  return drawing.Compose(size, size, drawing.Plan(size, size, random));
}

// Every pixel a random colour, the same for the same seed: a page whose
// blocks all differ.
inline QImage RandomPixels(int width, int height, std::uint32_t seed) {
  std::mt19937 random(seed);
  QImage page(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(page.scanLine(y));
    for (int x = 0; x < width; ++x) line[x] = 0xff000000u | (random() & 0xffffffu);
  }
  return page;
}

// The page's file bytes as the program writes them.
inline QByteArray EncodedJpeg(const PageSource& page) {
  JpegEncoder encoder;
  encoder.Encode(page);
  return {reinterpret_cast<const char*>(encoder.Data()), static_cast<qsizetype>(encoder.Size())};
}
inline QByteArray EncodedJpeg(const QImage& page) { return EncodedJpeg(RasterPage(page)); }

}  // namespace kestrune
