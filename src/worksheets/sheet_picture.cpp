#include "sheet_picture.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "puzzle/errors/error.h"
#include "puzzle/page_raster.h"

namespace kestrune {

namespace {

constexpr int kPixelsPerStep = 4;  // 32-bit pixels in one SSE2 register

QList<QRgb> BlackAndWhite() { return {kBlack, kWhite}; }

// movemask gives pixel 0 in bit 0; a 1-bit line has it in the high bit.
constexpr std::array<std::uint8_t, 16> kReversedNibble{0x0, 0x8, 0x4, 0xc, 0x2, 0xa, 0x6, 0xe,
                                                       0x1, 0x9, 0x5, 0xd, 0x3, 0xb, 0x7, 0xf};

// Four pixels of `line` from `x`: their white bits (pixel x in bit 0), and
// in `other` all ones in the lanes of pixels neither black nor white.
int WhiteBits(const QRgb* line, int x, __m128i& other) {
  const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x));
  const __m128i white = _mm_cmpeq_epi32(pixels, _mm_set1_epi32(static_cast<int>(kWhite)));
  const __m128i black = _mm_cmpeq_epi32(pixels, _mm_set1_epi32(static_cast<int>(kBlack)));
  other = _mm_or_si128(other, _mm_andnot_si128(_mm_or_si128(white, black), _mm_set1_epi32(-1)));
  return _mm_movemask_ps(_mm_castsi128_ps(white));
}

// One line of a page in the page format as 1-bit, four pixels at a time;
// false as soon as a pixel is neither black nor white.
bool PackLine(const QRgb* line, int width, uchar* bits) {
  __m128i other = _mm_setzero_si128();
  int x = 0;
  for (; x + 2 * kPixelsPerStep <= width; x += 2 * kPixelsPerStep) {
    const int first = WhiteBits(line, x, other);
    const int second = WhiteBits(line, x + kPixelsPerStep, other);
    *bits++ = static_cast<uchar>(kReversedNibble[static_cast<std::size_t>(first)] << 4 |
                                 kReversedNibble[static_cast<std::size_t>(second)]);
  }
  if (_mm_movemask_epi8(other) != 0) return false;
  if (x == width) return true;
  uchar last = 0;
  for (int bit = 0; x < width; ++x, ++bit) {
    if (line[x] == kWhite) {
      last |= static_cast<uchar>(0x80 >> bit);
    } else if (line[x] != kBlack) {
      return false;
    }
  }
  *bits = last;
  return true;
}

// The page as 1-bit, or none when a pixel is neither black nor white.
std::optional<QImage> OneBitPicture(int width, int height, const PageLine& line) {
  QImage mono(width, height, QImage::Format_Mono);
  if (mono.isNull() != (width <= 0 || height <= 0)) throw OutOfMemoryError();
  mono.setColorTable(BlackAndWhite());
  if (mono.colorCount() != 2 && !mono.isNull()) throw OutOfMemoryError();
  std::vector<QRgb> scratch(static_cast<std::size_t>(std::max(width, 0)));
  std::unordered_map<const QRgb*, int> packed;  // a line held by the page: where it was packed
  const auto bytes = static_cast<std::size_t>((width + 7) / 8);
  for (int y = 0; y < height; ++y) {
    const QRgb* pixels = line(y, scratch.data());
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
