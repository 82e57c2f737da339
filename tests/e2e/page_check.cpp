/*
 * Examines a page in two independent ways: ReadJpegFrame walks the marker segments of the raw
 * bytes, while ReadGrid cuts the decoded image into cells and looks for those that differ from the
 * usual one. The pixel functions share one black-or-white threshold, which absorbs JPEG's small
 * grey deviations. Malformed headers end in a HarnessError, raised by the bounds check or the
 * marker checks.
 */
#include "page_check.h"

#include <QRect>
#include <algorithm>
#include <cstdint>
#include <string>

#include "harness_error.h"

namespace kestrune::e2e {

namespace {

constexpr int kMarker = 0xFF;
constexpr int kStartOfImage = 0xD8;
constexpr int kStartOfScan = 0xDA;
constexpr int kApp0 = 0xE0;

// At quality 85 the ringing around black-on-white text stays on the right side
// of a mid-grey threshold; one stray pixel is forgiven. The closest pair, ":"
// and ";", differs in three.
constexpr int kNoisePixels = 1;
constexpr int kMargin = 4;

bool IsFrameMarker(int marker) {
  // SOF0..SOF15 without DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

int Byte(const QByteArray& file, qsizetype at) {
  if (at >= file.size()) throw HarnessError("JPEG file ends inside its header");
  // Plain char may be signed; without the cast 0xFF could come out as -1 and never equal kMarker.
  return static_cast<std::uint8_t>(file[at]);
}

// JPEG stores the high byte first: 0x02 0x00 is 512.
int Word(const QByteArray& file, qsizetype at) { return Byte(file, at) << 8 | Byte(file, at + 1); }

bool IsBlack(QRgb pixel) { return qGray(pixel) < 128; }

using Bits = std::vector<bool>;

Bits CellBits(const QImage& page, const QRect& cell) {
  Bits bits;
  const int pixels = cell.width() * cell.height();
  bits.reserve(static_cast<std::size_t>(pixels));
  // QRect's bottom and right are the last row and column inside it, hence the inclusive bounds.
  for (int y = cell.top(); y <= cell.bottom(); ++y) {
    for (int x = cell.left(); x <= cell.right(); ++x) bits.push_back(IsBlack(page.pixel(x, y)));
  }
  return bits;
}

// Both must be of equal length, since b is indexed by a's size; cells of one grid are.
int Differences(const Bits& a, const Bits& b) {
  int count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i] ? 1 : 0;
  return count;
}

}  // namespace

JpegFrame ReadJpegFrame(const QByteArray& file) {
  if (Byte(file, 0) != kMarker || Byte(file, 1) != kStartOfImage) throw HarnessError("not a JPEG file: no SOI marker");
  JpegFrame frame;
  qsizetype at = 2;
  // Ends because every pass moves forward and Byte throws at the end of the file.
  while (true) {
    if (Byte(file, at) != kMarker) throw HarnessError("JPEG marker expected at byte " + std::to_string(at));
    const int marker = Byte(file, at + 1);
    if (marker == kMarker) {  // fill byte
      ++at;
      continue;
    }
    // Compressed data follows the scan header, and it cannot be stepped over by segment lengths.
    if (marker == kStartOfScan) break;
    const int length = Word(file, at + 2);
    if (IsFrameMarker(marker)) {
      frame.frameMarkers.push_back(marker);
      // Counted from the marker: two bytes of marker, two of length and one of sample precision
      // come before the height.
      frame.height = Word(file, at + 5);
      frame.width = Word(file, at + 7);
      frame.components = Byte(file, at + 9);
    }
    if (marker == kApp0 && file.mid(at + 4, 5) == QByteArray("JFIF", 5)) frame.jfif = true;
    // The length includes its own two bytes but not the marker's: a length of 16 moves on by 18.
    at += 2 + length;
  }
  return frame;
}

GridReading ReadGrid(const QImage& page, QSize textSize) {
  // For 16 × 16 text on a 512-pixel page, cells are 20 × 24, and the 504 pixels between the
  // margins hold 25 columns and 21 rows, 525 cells.
  const int cellWidth = textSize.width() + 4;
  const int rowHeight = textSize.height() + textSize.height() / 2;
  const int columns = (page.width() - 2 * kMargin) / cellWidth;
  const int rows = (page.height() - 2 * kMargin) / rowHeight;
  const QRect grid(kMargin, kMargin, columns * cellWidth, rows * rowHeight);

  std::vector<Bits> cells;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      cells.push_back(
          CellBits(page, {grid.left() + column * cellWidth, grid.top() + row * rowHeight, cellWidth, rowHeight}));
    }
  }
  GridReading reading;
  reading.cellCount = static_cast<int>(cells.size());
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if (!grid.contains(x, y) && IsBlack(page.pixel(x, y))) ++reading.inkOutsideGrid;
    }
  }
  // With fewer than two cells there is nothing to compare, so baseInk stays 0.
  if (cells.size() < 2) return reading;

  // The usual cell: the first one, unless the first one is the odd one out.
  const auto closeToFirst = std::count_if(
      cells.begin(), cells.end(), [&](const Bits& cell) { return Differences(cell, cells.front()) <= kNoisePixels; });
  // The first cell counts itself. If it alone is odd among 525, twice 1 is no majority and the
  // second cell becomes the reference.
  const Bits& usual = 2 * closeToFirst > static_cast<long>(cells.size()) ? cells[0] : cells[1];
  reading.baseInk = static_cast<int>(std::count(usual.begin(), usual.end(), true));
  for (std::size_t index = 0; index < cells.size(); ++index) {
    if (Differences(cells[index], usual) > kNoisePixels) reading.oddCells.push_back(static_cast<int>(index));
  }
  return reading;
}

int DarkPixels(const QImage& picture) {
  int count = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) count += IsBlack(picture.pixel(x, y)) ? 1 : 0;
  }
  return count;
}

int DifferingPixels(const QImage& a, const QImage& b) {
  // The larger area is returned, so pictures of different sizes do not pass for a near match.
  if (a.size() != b.size()) return std::max(a.width() * a.height(), b.width() * b.height());
  int count = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) count += IsBlack(a.pixel(x, y)) != IsBlack(b.pixel(x, y)) ? 1 : 0;
  }
  return count;
}

}  // namespace kestrune::e2e
