/*
 * Turns a page into a 1-bit image if its pixels allow it, and otherwise yields it in the page
 * format. Both SheetPicture overloads try OneBitPicture first, which gives up at the first line
 * PackLine refuses. They differ in where lines come from: a whole image or a callback.
 */
#include "sheet_picture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "errors/error.h"
#include "one_bit_line.h"
#include "puzzle/page_raster.h"

namespace kestrune {

namespace {

QList<QRgb> BlackAndWhite() { return {kBlack, kWhite}; }

// The page as 1-bit, or none when a pixel is neither black nor white.
std::optional<QImage> OneBitPicture(int width, int height, const PageLine& line) {
  QImage mono(width, height, QImage::Format_Mono);
  // A null image is expected only for an empty size; for any other it means the allocation failed.
  if (mono.isNull() != (width <= 0 || height <= 0)) throw OutOfMemoryError();
  mono.setColorTable(BlackAndWhite());
  std::vector<QRgb> scratch(static_cast<std::size_t>(std::max(width, 0)));
  std::unordered_map<const QRgb*, int> packed;  // a line held by the page: where it was packed
  const auto bytes = static_cast<std::size_t>((width + 7) / 8);
  for (int y = 0; y < height; ++y) {
    const QRgb* pixels = line(y, scratch.data());
    // scratch is refilled for each line, so its address says nothing about the pixels; only a
    // pointer held by the page can mark a repeated line.
    if (pixels != scratch.data()) {
      const auto [earlier, first] = packed.try_emplace(pixels, y);
      if (!first) {
        std::memcpy(mono.scanLine(y), mono.constScanLine(earlier->second), bytes);
        continue;
      }
    }
    if (!PackLine(pixels, width, mono.scanLine(y))) return std::nullopt;
  }
  return mono;
}

}  // namespace

QImage SheetPicture(const QImage& page) {
  // The colour table must match too, as a 1-bit image may use other colours or the reverse order.
  if (page.format() == QImage::Format_Mono && page.colorTable() == BlackAndWhite()) return page;
  const QImage pixels = page.format() == kPageFormat ? page : page.convertToFormat(kPageFormat);
  if (pixels.isNull() != page.isNull()) throw OutOfMemoryError();
  return OneBitPicture(
             pixels.width(), pixels.height(),
             [&pixels](int y, QRgb* /*scratch*/) { return reinterpret_cast<const QRgb*>(pixels.constScanLine(y)); })
      .value_or(pixels);
}

QImage SheetPicture(int width, int height, const PageLine& line) {
  if (std::optional<QImage> mono = OneBitPicture(width, height, line)) return *std::move(mono);
  QImage page = AllocatePageRaster(width, height);
  std::vector<QRgb> scratch(static_cast<std::size_t>(width));
  for (int y = 0; y < height; ++y) {
    std::memcpy(page.scanLine(y), line(y, scratch.data()), static_cast<std::size_t>(width) * sizeof(QRgb));
  }
  return page;
}

}  // namespace kestrune
