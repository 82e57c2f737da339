/*
 * Turns a drawn text into one byte of ink a pixel and measures how much ink two texts differ in.
 * Draw() keeps only the rectangle around the ink, moved to cell coordinates, and Level() reads
 * everything outside it as 0. To compare two glyphs, Pack() copies both into the union of their
 * rectangles, and the span form of DifferingInk() adds up the differences byte by byte.
 */
#include "glyph_levels.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdlib>

#include "puzzle/page_font.h"
#include "puzzle/page_raster.h"
#include "puzzle/text_canvas.h"

namespace kestrune {

namespace {

// Inverts the brightness: a grey of 200 becomes a level of 55.
std::uint8_t InkOf(QRgb pixel) { return static_cast<std::uint8_t>(255 - qGray(pixel)); }

// The smallest rectangle holding every pixel that is not white; empty when there is none.
QRect InkBounds(const QImage& canvas) {
  QRect bounds;
  for (int y = 0; y < canvas.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
    for (int x = 0; x < canvas.width(); ++x) {
      // Uniting with a null rectangle gives the other one, so the first inked pixel sets the
      // bounds by itself.
      if (row[x] != kWhite) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

}  // namespace

std::optional<GlyphLevels> GlyphLevels::Draw(const QFont& font, const QString& text) {
  QImage probe = PageProbe();
  const std::int32_t advance = MeasureText(font, text, &probe).width;
  const std::optional<TextCanvas> drawn =
      DrawTextWithRoom(font, text, advance, probe, [](const QImage& canvas) { return InkBounds(canvas); });
  if (!drawn) return std::nullopt;
  const QRect& ink = drawn->ink;
  // A text without ink is still a result and keeps its advance; only a failed drawing gives
  // nothing.
  if (ink.isEmpty()) return GlyphLevels(advance, QRect(), {});
  std::vector<std::uint8_t> levels;
  levels.reserve(static_cast<std::size_t>(ink.width()) * static_cast<std::size_t>(ink.height()));
  for (int y = ink.top(); y <= ink.bottom(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(drawn->canvas.constScanLine(y));
    for (int x = ink.left(); x <= ink.right(); ++x) levels.push_back(InkOf(row[x]));
  }
  // Only the rectangle moves from canvas to cell coordinates. The levels are stored relative to
  // its corner and stay as they are.
  return GlyphLevels(advance, ink.translated(drawn->origin), std::move(levels));
}

std::uint8_t GlyphLevels::Level(QPoint pixel) const {
  if (!ink_.contains(pixel)) return 0;
  const auto x = static_cast<std::size_t>(pixel.x() - ink_.left());
  const auto y = static_cast<std::size_t>(pixel.y() - ink_.top());
  return levels_[y * static_cast<std::size_t>(ink_.width()) + x];
}

void GlyphLevels::Pack(QRect frame, std::span<std::uint8_t> levels) const {
  std::fill(levels.begin(), levels.end(), std::uint8_t{0});
  const QRect inside = frame & ink_;
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      levels[static_cast<std::size_t>(y - frame.top()) * static_cast<std::size_t>(frame.width()) +
             static_cast<std::size_t>(x - frame.left())] = Level({x, y});
    }
  }
}

int DifferingInk(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  std::int64_t sum = 0;
  // `b` must hold at least as many levels as `a`, whose size alone ends the loop.
  for (std::size_t i = 0; i < a.size(); ++i) sum += std::abs(int{a[i]} - int{b[i]});
  // Adding 127 rounds to the nearest: a sum of 127 gives 0, 128 gives 1 and 255 gives 1.
  return static_cast<int>((sum + 127) / 255);
}

int DifferingInk(const GlyphLevels& a, const GlyphLevels& b) {
  const QRect frame = a.InkRect() | b.InkRect();
  const auto size = static_cast<std::size_t>(frame.width()) * static_cast<std::size_t>(frame.height());
  std::vector<std::uint8_t> levelsA(frame.isEmpty() ? 0 : size);
  std::vector<std::uint8_t> levelsB(levelsA.size());
  a.Pack(frame, levelsA);
  b.Pack(frame, levelsB);
  return DifferingInk(levelsA, levelsB);
}

}  // namespace kestrune
