#pragma once

#include <QPoint>
#include <QRect>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class QFont;
class QString;

namespace kestrune {

// A text's ink exactly as a page cell draws it, one bit a pixel in rows of
// 64-bit words, placed relative to the cell origin. In a font drawn without
// anti-aliasing, how alike two texts look is the number of bits in which they
// differ.
class GlyphBits {
 public:
  // `text` in `font` with its top-left at a cell origin of a page (TextStamp).
  // Nothing when it cannot be drawn in pure black and white. Needs the thread
  // that may draw text.
  static std::optional<GlyphBits> Draw(const QFont& font, const QString& text);

  // How wide a cell the text needs: its advance width.
  std::int32_t Advance() const { return advance_; }
  // Where the ink lies relative to the cell origin; empty for a text without ink.
  QRect InkRect() const { return ink_; }
  // Whether the pixel at `pixel` (relative to the cell origin) is ink.
  bool IsInk(QPoint pixel) const;
  int InkPixels() const;

  // 64-bit words enough for the pixels of `frame`, one bit each.
  static std::size_t WordsFor(QRect frame);
  // Writes the pixels of `frame` (relative to the cell origin) row after row as
  // one string of bits, ink as 1: pixel (x, y) is bit number
  // (y - top) * width + (x - left), from the lowest bit of words[0]. Glyphs
  // packed into the same frame are compared word by word. `words` holds
  // WordsFor(frame) words; all of them are written.
  void Pack(QRect frame, std::span<std::uint64_t> words) const;

 private:
  GlyphBits(std::int32_t advance, QRect ink, std::size_t wordsPerRow, std::vector<std::uint64_t> rows)
      : advance_(advance), ink_(ink), wordsPerRow_(wordsPerRow), rows_(std::move(rows)) {}

  std::int32_t advance_;
  QRect ink_;
  std::size_t wordsPerRow_;          // words of one row of ink_
  std::vector<std::uint64_t> rows_;  // bit x of a row: the pixel ink_.left() + x
};

// The pixels in which two texts drawn at the same cell origin differ.
int DifferingPixels(const GlyphBits& a, const GlyphBits& b);

// Whether `font` draws `character` with a glyph of its own: not where it would
// draw its missing-glyph box, nor for code points that are no visible
// character (unassigned, surrogate, control and format code points), which
// Unifont draws as boxes naming the code point.
bool HasOwnGlyph(const QFont& font, char32_t character);

}  // namespace kestrune
