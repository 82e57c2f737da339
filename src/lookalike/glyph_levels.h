#pragma once

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class QFont;
class QString;

namespace kestrune {

// A text's ink exactly as a page cell draws it, for fonts drawn in grey: one
// byte a pixel, 0 for white up to 255 for black, placed relative to the cell
// origin. How alike two texts look is how much ink they differ in.
class GlyphLevels {
 public:
  // `text` in `font` with its top-left at a cell origin of a page, drawn with
  // QPainter::drawText. Nothing when its ink reaches beyond the room looked
  // at around it. Needs the thread that may draw text.
  static std::optional<GlyphLevels> Draw(const QFont& font, const QString& text);

  // How wide a cell the text needs: its advance width.
  std::int32_t Advance() const { return advance_; }
  // Where the ink lies relative to the cell origin; empty for a text without ink.
  QRect InkRect() const { return ink_; }
  // The ink at `pixel` (relative to the cell origin), 0 outside InkRect().
  std::uint8_t Level(QPoint pixel) const;
  bool HasInk() const { return !ink_.isEmpty(); }

  // Writes the levels of the pixels of `frame` row after row into `levels`,
  // which holds frame.width() * frame.height() bytes.
  void Pack(QRect frame, std::span<std::uint8_t> levels) const;

 private:
  GlyphLevels(std::int32_t advance, QRect ink, std::vector<std::uint8_t> levels)
      : advance_(advance), ink_(ink), levels_(std::move(levels)) {}

  std::int32_t advance_;
  QRect ink_;
  std::vector<std::uint8_t> levels_;  // ink_'s pixels row after row
};

// The ink two texts drawn at the same cell origin differ in, in whole
// pixels: the sum over all pixels of the difference of their levels, divided
// by 255 and rounded to the nearest. For black and white glyphs
// it is the number of differing pixels.
int DifferingInk(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);
int DifferingInk(const GlyphLevels& a, const GlyphLevels& b);

}  // namespace kestrune
