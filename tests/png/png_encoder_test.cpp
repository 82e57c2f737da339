// PNG pages read back by Qt's reader (libpng) hold exactly the page's
// pixels, in the smallest kind that holds them.
#include "png/png_encoder.h"

#include <gtest/gtest.h>

#include <QImage>

#include "puzzle/answer_mark.h"
#include "puzzle/font_families.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_font.h"
#include "puzzle/page_raster.h"
#include "puzzle/raster_page.h"

namespace kestrune {
namespace {

struct Header {
  int bitDepth;
  int colourType;  // 0 grey, 2 RGB
};

// The file's IHDR: after the 8-byte signature, length and type, 4 + 4 bytes
// of width and height, then bit depth and colour type.
Header HeaderOf(const QByteArray& png) {
  EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
  EXPECT_EQ(png.mid(12, 4), "IHDR");
  return {static_cast<unsigned char>(png[24]), static_cast<unsigned char>(png[25])};
}

QByteArray Encoded(const QImage& page) {
  PngEncoder encoder;
  encoder.Encode(RasterPage(page));
  return {reinterpret_cast<const char*>(encoder.Data()), static_cast<qsizetype>(encoder.Size())};
}

QImage Page(const QFont& font, int width, int height, std::uint32_t seed) {
  const PageDrawing drawing({"ぬ", "め"}, font);
  RandomSource random(seed);
  return drawing.Compose(width, height, drawing.Plan(width, height, random));
}

QImage AnswerOf(const QFont& font, int width, int height, std::uint32_t seed) {
  const PageDrawing drawing({"ぬ", "め"}, font);
  RandomSource random(seed);
  const PuzzlePlan plan = drawing.Plan(width, height, random);
  return AnswerPage(drawing.Compose(width, height, plan), plan);
}

TEST(PngEncoder, PixelsComeBackExactlyInTheSmallestKind) {
  ASSERT_TRUE(IsFontFamilyResolved("IPAMincho")) << "fonts-ipafont-mincho is missing";
  const QFont mincho = PageFont(PageFontChoice{"IPAMincho", 24}, 96);
  const struct {
    const char* name;
    QImage page;
    PngPixels pixels;
    Header header;
  } cases[] = {
      {"black and white", Page(PageFont(96), 512, 512, 1), PngPixels::kBlackAndWhite, {1, 0}},
      // A width that leaves bits over in the last byte of a row.
      {"black and white, odd width", Page(PageFont(96), 67, 301, 2), PngPixels::kBlackAndWhite, {1, 0}},
      {"grey", Page(mincho, 1024, 1024, 3), PngPixels::kGrey, {8, 0}},
      {"colour: an answer page", AnswerOf(PageFont(96), 1080, 1920, 4), PngPixels::kColour, {8, 2}},
      {"all white", Page(PageFont(96), 64, 64, 5).copy(0, 0, 3, 3), PngPixels::kBlackAndWhite, {1, 0}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PngPixelsOf(RasterPage(row.page)), row.pixels);
    const QByteArray png = Encoded(row.page);
    const Header header = HeaderOf(png);
    EXPECT_EQ(header.bitDepth, row.header.bitDepth);
    EXPECT_EQ(header.colourType, row.header.colourType);
    const QImage decoded = QImage::fromData(png, "PNG").convertToFormat(kPageFormat);
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded, row.page);
  }
}

// Row strips, as the batch hands its pages over, give the raster's bytes.
TEST(PngEncoder, StripsAndRasterGiveTheSameFile) {
  const PageDrawing drawing({"露", "霧"}, PageFont(96));
  RandomSource random(8);
  const PuzzlePlan plan = drawing.Plan(1920, 1080, random);
  PngEncoder encoder;
  encoder.Encode(*drawing.Source(1920, 1080, plan));
  const QByteArray fromStrips(reinterpret_cast<const char*>(encoder.Data()), static_cast<qsizetype>(encoder.Size()));
  EXPECT_EQ(fromStrips, Encoded(drawing.Compose(1920, 1080, plan)));
}

}  // namespace
}  // namespace kestrune
