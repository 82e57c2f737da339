#include "one_bit_line.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <cstddef>
#include <cstdint>

#include "puzzle/page_raster.h"

namespace kestrune {

#if defined(__SSE2__)
namespace {

constexpr int kPixelsPerStep = 4;  // 32-bit pixels in one SSE2 register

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

// Four pixels at a time, the rest as PackLinePortable.
bool PackLineSse2(const QRgb* line, int width, uchar* bits) {
  __m128i other = _mm_setzero_si128();
  int x = 0;
  for (; x + 2 * kPixelsPerStep <= width; x += 2 * kPixelsPerStep) {
    const int first = WhiteBits(line, x, other);
    const int second = WhiteBits(line, x + kPixelsPerStep, other);
    *bits++ = static_cast<uchar>(kReversedNibble[static_cast<std::size_t>(first)] << 4 |
                                 kReversedNibble[static_cast<std::size_t>(second)]);
  }
  if (_mm_movemask_epi8(other) != 0) return false;
  return PackLinePortable(line + x, width - x, bits);
}

}  // namespace
#endif

bool PackLinePortable(const QRgb* line, int width, uchar* bits) {
  for (int x = 0; x < width; x += 8, ++bits) {
    uchar byte = 0;
    for (int bit = 0; bit < 8 && x + bit < width; ++bit) {
      const QRgb pixel = line[x + bit];
      if (pixel == kWhite) {
        byte |= static_cast<uchar>(0x80 >> bit);
      } else if (pixel != kBlack) {
        return false;
      }
    }
    *bits = byte;
  }
  return true;
}

bool PackLine(const QRgb* line, int width, uchar* bits) {
#if defined(__SSE2__)
  return PackLineSse2(line, width, bits);
#else
  return PackLinePortable(line, width, bits);
#endif
}

}  // namespace kestrune
