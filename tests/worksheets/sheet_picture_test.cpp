#include "worksheets/sheet_picture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "puzzle/page_raster.h"

namespace kestrune {
namespace {

// A black-and-white page whose pixels follow no pattern a copy could get
// right by accident: x * 7 + y * 3 over a few primes.
QImage BlackAndWhitePage(int width, int height) {
  QImage page(width, height, kPageFormat);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) page.setPixel(x, y, (x * 7 + y * 3) % 5 < 2 ? kBlack : kWhite);
  }
  return page;
}

TEST(SheetPicture, APureBlackAndWhitePageBecomesOneBitWithEveryPixelKept) {
  // Widths around the 8 pixels a byte holds, and a page's.
  for (const int width : {1, 7, 8, 9, 15, 16, 17, 203, 1024}) {
    SCOPED_TRACE(width);
    const QImage page = BlackAndWhitePage(width, 5);
    const QImage picture = SheetPicture(page);
    ASSERT_EQ(picture.format(), QImage::Format_Mono);
    ASSERT_EQ(picture.size(), page.size());
    EXPECT_EQ(picture.colorTable(), (QList<QRgb>{kBlack, kWhite}));
    EXPECT_EQ(picture.convertToFormat(kPageFormat), page);
    EXPECT_EQ(SheetPicture(picture).cacheKey(), picture.cacheKey()) << "a 1-bit page is not copied again";
  }
}

TEST(SheetPicture, APageWithAnyOtherPixelIsKeptWhole) {
  const struct {
    const char* where;
    int width;
    int x;
    int y;
    QRgb pixel;
  } cases[] = {
      {"the first pixel", 64, 0, 0, qRgb(128, 128, 128)}, {"the last pixel of a byte", 64, 7, 2, qRgb(254, 254, 254)},
      {"the last pixel", 64, 63, 4, qRgb(1, 1, 1)},       {"past the last whole byte", 13, 12, 3, qRgb(0, 0, 1)},
      {"a colour", 64, 30, 1, qRgb(255, 0, 0)},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.where);
    QImage page = BlackAndWhitePage(row.width, 5);
    page.setPixel(row.x, row.y, row.pixel);
    const QImage picture = SheetPicture(page);
    EXPECT_EQ(picture.format(), kPageFormat);
    EXPECT_EQ(picture, page);
  }
}

TEST(SheetPicture, OtherFormatsAreReadByTheirPixels) {
  const QImage page = BlackAndWhitePage(40, 6);
  const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
  const QImage picture = SheetPicture(grey);
  EXPECT_EQ(picture.format(), QImage::Format_Mono);
  EXPECT_EQ(picture.convertToFormat(kPageFormat), page);
  EXPECT_TRUE(SheetPicture(QImage()).isNull());
}

// A page given line by line, as row strips give it: lines given by the same
// pointer are the same pixels, lines built in the scratch are fresh each time.
TEST(SheetPicture, APageGivenLineByLineKeepsEveryLineWhereverItsPixelsComeFrom) {
  const QImage strip = BlackAndWhitePage(21, 4);
  const auto stripLine = [&strip](int y) { return reinterpret_cast<const QRgb*>(strip.constScanLine(y % 4)); };
  QImage expected(21, 12, kPageFormat);
  for (int y = 0; y < 12; ++y) std::copy_n(stripLine(y), 21, reinterpret_cast<QRgb*>(expected.scanLine(y)));
  // Every third line is built in the scratch, inverted, so it differs from the strip's.
  for (int y = 2; y < 12; y += 3) {
    for (int x = 0; x < 21; ++x) expected.setPixel(x, y, expected.pixel(x, y) == kBlack ? kWhite : kBlack);
  }
  const PageLine line = [&](int y, QRgb* scratch) -> const QRgb* {
    if (y % 3 != 2) return stripLine(y);
    std::copy_n(reinterpret_cast<const QRgb*>(expected.constScanLine(y)), 21, scratch);
    return scratch;
  };
  const QImage picture = SheetPicture(21, 12, line);
  ASSERT_EQ(picture.format(), QImage::Format_Mono);
  EXPECT_EQ(picture.convertToFormat(kPageFormat), expected);

  QImage grey = expected;
  grey.setPixel(20, 11, qRgb(90, 90, 90));
  const QImage kept = SheetPicture(
      21, 12, [&grey](int y, QRgb* /*scratch*/) { return reinterpret_cast<const QRgb*>(grey.constScanLine(y)); });
  EXPECT_EQ(kept, grey);
}

}  // namespace
}  // namespace kestrune
