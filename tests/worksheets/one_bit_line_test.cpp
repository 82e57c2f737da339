#include "worksheets/one_bit_line.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRandomGenerator>
#include <cstring>
#include <vector>

#include "puzzle/page_raster.h"

namespace kestrune {
namespace {

using Packer = bool (*)(const QRgb*, int, uchar*);

// Both ways of packing against Qt's own conversion of the same pixels to a
// black-and-white 1-bit picture, for widths around every byte and register
// edge.
TEST(OneBitLine, BothWaysPackAsQtDoes) {
  QRandomGenerator random(7);
  for (const int width : {1, 3, 4, 7, 8, 9, 12, 15, 16, 17, 31, 33, 64, 65, 1023, 1024}) {
    SCOPED_TRACE(width);
    QImage line(width, 1, QImage::Format_RGB32);
    auto* pixels = reinterpret_cast<QRgb*>(line.scanLine(0));
    for (int x = 0; x < width; ++x) pixels[x] = random.bounded(2) == 0 ? kBlack : kWhite;
    const QImage expected = line.convertToFormat(QImage::Format_Mono, QList<QRgb>{kBlack, kWhite});
    const auto bytes = static_cast<std::size_t>((width + 7) / 8);
    for (const Packer pack : {&PackLine, &PackLinePortable}) {
      std::vector<uchar> bits(bytes + 1, 0xa5);
      ASSERT_TRUE(pack(pixels, width, bits.data()));
      // The unused bits of the last byte are not compared; nothing past it is written.
      for (std::size_t i = 0; i < bytes; ++i) {
        const int used = i + 1 < bytes || width % 8 == 0 ? 8 : width % 8;
        const auto mask = static_cast<uchar>(0xff << (8 - used));
        EXPECT_EQ(bits[i] & mask, expected.constScanLine(0)[i] & mask) << "byte " << i;
      }
      EXPECT_EQ(bits[bytes], 0xa5);
    }
  }
}

// A grey pixel anywhere, in a register's lanes or in the rest, is refused.
TEST(OneBitLine, AGreyPixelAnywhereIsRefused) {
  for (const int width : {5, 8, 13, 40}) {
    for (int grey = 0; grey < width; ++grey) {
      std::vector<QRgb> pixels(static_cast<std::size_t>(width), kWhite);
      pixels[static_cast<std::size_t>(grey)] = qRgb(128, 128, 128);
      std::vector<uchar> bits(static_cast<std::size_t>((width + 7) / 8));
      EXPECT_FALSE(PackLine(pixels.data(), width, bits.data())) << width << " " << grey;
      EXPECT_FALSE(PackLinePortable(pixels.data(), width, bits.data())) << width << " " << grey;
    }
  }
}

}  // namespace
}  // namespace kestrune
