/*
 * Turns a drawn text into one bit a pixel and compares two texts by counting the bits that differ.
 * Draw() scans the stamp's image once and stores each row in whole words, so that IsInk() finds a
 * pixel by arithmetic alone. Pack() lays the same pixels out as one run of bits in a frame the
 * caller picks; DifferingPixels() gives both texts the same frame, so one bit number means one
 * pixel in both. HasOwnGlyph() draws nothing and asks only the character's category and the font.
 */
#include "glyph_bits.h"

#include <QChar>
#include <QFontMetrics>
#include <QImage>
#include <QString>
#include <algorithm>
#include <bit>
#include <functional>
#include <numeric>

#include "puzzle/page_font.h"
#include "puzzle/page_raster.h"
#include "puzzle/text_stamp.h"

namespace kestrune {

namespace {

constexpr std::size_t kWordBits = 64;

// Rounds up: 64 bits take 1 word, 65 take 2 and 0 take none.
std::size_t WordsForBits(std::size_t bits) { return (bits + kWordBits - 1) / kWordBits; }

void SetBit(std::span<std::uint64_t> words, std::size_t bit) {
  words[bit / kWordBits] |= std::uint64_t{1} << (bit % kWordBits);
}

}  // namespace

std::optional<GlyphBits> GlyphBits::Draw(const QFont& font, const QString& text) {
  QImage probe = PageProbe();
  const std::optional<TextStamp> stamp = TextStamp::Render(font, text, probe);
  if (!stamp) return std::nullopt;
  const std::int32_t advance = MeasureText(font, text, &probe).width;
  const QRect ink = stamp->InkRect();
  // Each row starts on a new word. Ink 70 pixels wide takes 2 words a row, and the 58 bits left
  // over stay 0, which InkPixels() needs because it counts whole words.
  const auto wordsPerRow = WordsForBits(static_cast<std::size_t>(ink.width()));
  std::vector<std::uint64_t> rows(wordsPerRow * static_cast<std::size_t>(ink.height()));
  const QImage& image = stamp->Ink();
  for (int y = 0; y < ink.height(); ++y) {
    const auto row = std::span(rows).subspan(static_cast<std::size_t>(y) * wordsPerRow, wordsPerRow);
    const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < ink.width(); ++x) {
      if (pixels[x] == kBlack) SetBit(row, static_cast<std::size_t>(x));
    }
  }
  return GlyphBits(advance, ink, wordsPerRow, std::move(rows));
}

bool GlyphBits::IsInk(QPoint pixel) const {
  if (!ink_.contains(pixel)) return false;
  const auto x = static_cast<std::size_t>(pixel.x() - ink_.left());
  const auto y = static_cast<std::size_t>(pixel.y() - ink_.top());
  // In a row 70 pixels wide, x = 66 is bit 2 of the second word.
  return (rows_[y * wordsPerRow_ + x / kWordBits] >> (x % kWordBits) & 1u) != 0;
}

int GlyphBits::InkPixels() const {
  return std::accumulate(rows_.begin(), rows_.end(), 0,
                         [](int sum, std::uint64_t word) { return sum + std::popcount(word); });
}

std::size_t GlyphBits::WordsFor(QRect frame) {
  if (frame.isEmpty()) return 0;
  return WordsForBits(static_cast<std::size_t>(frame.width()) * static_cast<std::size_t>(frame.height()));
}

void GlyphBits::Pack(QRect frame, std::span<std::uint64_t> words) const {
  std::fill(words.begin(), words.end(), 0);
  // Ink outside `frame` is cut off. An empty intersection has its bottom above its top, so the
  // loops do not run.
  const QRect inside = frame & ink_;
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if (!IsInk({x, y})) continue;
      SetBit(words, static_cast<std::size_t>(y - frame.top()) * static_cast<std::size_t>(frame.width()) +
                        static_cast<std::size_t>(x - frame.left()));
    }
  }
}

int DifferingPixels(const GlyphBits& a, const GlyphBits& b) {
  // The union cuts off no ink of either text. Two texts without ink give 0 words and so 0
  // differing pixels.
  const QRect frame = a.InkRect() | b.InkRect();
  std::vector<std::uint64_t> bitsA(GlyphBits::WordsFor(frame));
  std::vector<std::uint64_t> bitsB(bitsA.size());
  a.Pack(frame, bitsA);
  b.Pack(frame, bitsB);
  return std::transform_reduce(bitsA.begin(), bitsA.end(), bitsB.begin(), 0, std::plus<>(),
                               [](std::uint64_t x, std::uint64_t y) { return std::popcount(x ^ y); });
}

bool HasOwnGlyph(const QFont& font, char32_t character) {
  switch (QChar::category(character)) {
    case QChar::Other_NotAssigned:
    case QChar::Other_Surrogate:
    case QChar::Other_Control:
    case QChar::Other_Format:
      return false;
    default:
      break;
  }
  QImage probe = PageProbe();
  return QFontMetrics(font, &probe).inFontUcs4(character);
}

}  // namespace kestrune
