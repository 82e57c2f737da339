#include "text_stamp.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <algorithm>

#include "errors/error.h"
#include "page_raster.h"
#include "text_canvas.h"

namespace kestrune {

namespace {

constexpr double kPointsPerInch = 72;

// The smallest rectangle holding every pixel that is not white; empty when
// there is none. Nothing when a pixel is neither white nor black and
// `shades` is kBlackOnly.
std::optional<QRect> InkBounds(const QImage& canvas, TextStamp::Shades shades) {
  QRect bounds;
  for (int y = 0; y < canvas.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
    for (int x = 0; x < canvas.width(); ++x) {
      if (row[x] == kWhite) continue;
      if (row[x] != kBlack && shades == TextStamp::Shades::kBlackOnly) return std::nullopt;
      bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

// Qt draws glyphs up to this many pixels (unless QT_MAX_CACHED_GLYPH_SIZE in
// its environment says otherwise) from its glyph cache: the same pixels
// wherever they land. Larger ones it fills as outlines, whose anti-aliased
// edges change with where they lie, so grey ones cannot be stamped.
constexpr int kLargestCachedGlyph = 64;

bool DrawsFromGlyphCache(const QFont& font, const QImage& pageLike) {
  const int chosen = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
  const double largest = chosen != 0 ? chosen : kLargestCachedGlyph;
  const double pixelSize =
      font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * pageLike.logicalDpiY() / kPointsPerInch;
  return pixelSize <= largest;
}

bool HasGrey(const QImage& ink) {
  for (int y = 0; y < ink.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(ink.constScanLine(y));
    if (!std::all_of(row, row + ink.width(), [](QRgb pixel) { return pixel == kWhite || pixel == kBlack; })) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<TextStamp> TextStamp::Render(const QFont& font, const QString& text, const QImage& pageLike,
                                           Shades shades) {
  if (pageLike.format() != kPageFormat) return std::nullopt;
  QImage probe = PageProbe();
  probe.setDotsPerMeterX(pageLike.dotsPerMeterX());
  probe.setDotsPerMeterY(pageLike.dotsPerMeterY());
  const int advance = QFontMetrics(font, &probe).horizontalAdvance(text);
  // A text whose canvas would be larger than the largest page is left to
  // drawText, cell by cell.
  const std::optional<TextCanvas> drawn = DrawTextWithRoom(
      font, text, advance, pageLike, [shades](const QImage& canvas) { return InkBounds(canvas, shades); });
  if (!drawn) return std::nullopt;
  if (drawn->ink.isEmpty()) return TextStamp(QImage(), QPoint(), false);
  QImage ink = drawn->canvas.copy(drawn->ink);
  const bool grey = HasGrey(ink);
  if (grey && !DrawsFromGlyphCache(font, pageLike)) return std::nullopt;
  return TextStamp(std::move(ink), drawn->origin + drawn->ink.topLeft(), grey);
}

void TextStamp::Put(QImage& page, CellOrigin origin) const {
  if (ink_.isNull()) return;
  const QRect placed(QPoint(origin.x, origin.y) + offset_, ink_.size());
  const QRect target = placed & page.rect();
  if (target.isEmpty()) return;
  const int width = target.width();
  const int fromX = target.left() - placed.left();
  const int fromY = target.top() - placed.top();
  // White ANDed keeps what the page has and black turns black, what drawing
  // the text does; grey ANDed onto white is the grey.
  // The bits and strides taken once: a page's stamps are many short lines.
  const uchar* inkBits = ink_.constBits();
  const qsizetype inkStride = ink_.bytesPerLine();
  uchar* pageBits = page.bits();
  if (pageBits == nullptr) throw OutOfMemoryError();  // a shared page not copied
  const qsizetype pageStride = page.bytesPerLine();
  for (int y = 0; y < target.height(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(inkBits + (fromY + y) * inkStride) + fromX;
    auto* to = reinterpret_cast<QRgb*>(pageBits + (target.top() + y) * pageStride) + target.left();
    AndPixels(to, from, width);
  }
}

}  // namespace kestrune
