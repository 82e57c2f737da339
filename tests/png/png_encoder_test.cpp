// PNG pages read back by Qt's reader (libpng) hold exactly the page's
// pixels, in the smallest kind that holds them; pages of black and white,
// written by our own writer, are about the size of libpng's file of the
// same rows.
#include "png/png_encoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <QImage>
#include <QRandomGenerator>
#include <csetjmp>
#include <memory>

#include "errors/error.h"
#include "puzzle/answer_mark.h"
#include "puzzle/builtin_pairs.h"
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

QByteArray Encoded(const PageSource& page) {
  PngEncoder encoder;
  encoder.Encode(page);
  return {reinterpret_cast<const char*>(encoder.Data()), static_cast<qsizetype>(encoder.Size())};
}

QByteArray Encoded(const QImage& page) { return Encoded(RasterPage(page)); }

// The file's pixels, read back by libpng, in the page format.
QImage Decoded(const QByteArray& png) { return QImage::fromData(png, "PNG").convertToFormat(kPageFormat); }

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<QByteArray*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
}

// libpng's own 1-bit file of a black-and-white page, with its default settings.
QByteArray LibpngFileOf(const QImage& page) {
  const QImage mono = page.convertToFormat(QImage::Format_Mono, {kBlack, kWhite});
  QByteArray out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "libpng failed";
    return {};
  }
  png_set_write_fn(png, &out, AppendBytes, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(page.width()), static_cast<png_uint_32>(page.height()), 1,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < mono.height(); ++y) png_write_row(png, mono.constScanLine(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A page of the batch as it hands it over (row strips), and as a raster.
struct BatchPage {
  std::unique_ptr<PageSource> source;
  QImage raster;
};

BatchPage PageOf(const PuzzleTexts& texts, int width, int height, std::uint32_t seed) {
  const PageDrawing drawing(texts, PageFont(96));
  RandomSource random(seed);
  const PuzzlePlan plan = drawing.Plan(width, height, random);
  return {drawing.Source(width, height, plan), drawing.Compose(width, height, plan)};
}

// Decodes to the page, as 1-bit grey.
void ExpectOneBitFileOf(const QImage& page, const QByteArray& png) {
  const Header header = HeaderOf(png);
  EXPECT_EQ(header.bitDepth, 1);
  EXPECT_EQ(header.colourType, 0);
  const QImage decoded = Decoded(png);
  ASSERT_FALSE(decoded.isNull());
  EXPECT_EQ(decoded, page);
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
    const QImage decoded = Decoded(png);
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

namespace kestrune {
namespace {

// Every built-in pair and some texts of the user's, from the strips.
TEST(PngEncoder, BlackAndWhitePagesOfEveryPairComeBackExactly) {
  std::vector<PuzzleTexts> texts;
  for (const BuiltinPair& pair : kBuiltinPairs) texts.push_back(pair.Texts());
  texts.push_back({QStringLiteral("WWW"), QStringLiteral("VVV")});  // wide ink: strips that overlap
  texts.push_back({QStringLiteral("g"), QStringLiteral("q")});      // ink below the line
  texts.push_back({QStringLiteral("日本語"), QStringLiteral("日本話")});
  std::uint32_t seed = 10;
  for (const PuzzleTexts& pair : texts) {
    SCOPED_TRACE(pair.baseText.toStdString());
    const BatchPage page = PageOf(pair, 1024, 1024, ++seed);
    ExpectOneBitFileOf(page.raster, Encoded(*page.source));
  }
}

// Sides at the batch's bounds and widths that leave bits over in a row's
// last byte; rows too wide for a copy of the line above to reach far.
TEST(PngEncoder, BlackAndWhitePagesOfEveryShapeComeBackExactly) {
  const struct {
    int width;
    int height;
  } shapes[] = {{64, 64}, {8192, 64}, {64, 8192}, {67, 301}, {1081, 97}, {8191, 130}, {4095, 200}, {1920, 1080}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    const BatchPage page = PageOf({QStringLiteral("ぬ"), QStringLiteral("め")}, shape.width, shape.height, 3);
    ExpectOneBitFileOf(page.raster, Encoded(*page.source));
  }
}

// Rasters the writer has to find the repeats of itself: rows of noise, some
// repeated near and far (beyond the reach of a copy), rows one byte or less wide.
TEST(PngEncoder, RastersOfNoiseAndTinyRastersComeBackExactly) {
  QRandomGenerator random(7);
  const auto noise = [&random](int width, int height) {
    QImage page = AllocatePageRaster(width, height);
    for (int y = 0; y < height; ++y) {
      auto* line = reinterpret_cast<QRgb*>(page.scanLine(y));
      if (y > 0 && random.bounded(3) == 0) {
        // A row seen before: the one above, or one far above.
        const int from = random.bounded(2) == 0 ? y - 1 : static_cast<int>(random.bounded(y));
        std::copy_n(reinterpret_cast<const QRgb*>(page.constScanLine(from)), width, line);
        continue;
      }
      for (int x = 0; x < width; ++x) line[x] = random.bounded(4) == 0 ? kBlack : kWhite;
    }
    return page;
  };
  const struct {
    const char* name;
    QImage page;
  } cases[] = {
      {"noise", noise(301, 400)},   {"wide noise", noise(5000, 40)}, {"one pixel", noise(1, 1)},
      {"one column", noise(1, 50)}, {"one row", noise(700, 1)},      {"eight wide", noise(8, 30)},
      {"nine wide", noise(9, 30)},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    ExpectOneBitFileOf(row.page, Encoded(row.page));
  }
}

// Where the general path takes over: one pixel neither black nor white, at
// the first pixel, the last one, or in a last byte's bits; a page without pixels.
TEST(PngEncoder, OnePixelOfGreyOrColourTakesTheGeneralPath) {
  const QImage page = PageOf({QStringLiteral("ぬ"), QStringLiteral("め")}, 67, 70, 4).raster;
  const struct {
    const char* name;
    int x;
    int y;
    QRgb pixel;
    Header header;
  } cases[] = {
      {"grey first", 0, 0, qRgb(0x80, 0x80, 0x80), {8, 0}},
      {"grey last", 66, 69, qRgb(1, 1, 1), {8, 0}},
      {"grey in the last byte", 65, 30, qRgb(254, 254, 254), {8, 0}},
      {"colour", 64, 35, qRgb(255, 0, 0), {8, 2}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    QImage changed = page.copy();
    changed.setPixel(row.x, row.y, row.pixel);
    const QByteArray png = Encoded(changed);
    const Header header = HeaderOf(png);
    EXPECT_EQ(header.bitDepth, row.header.bitDepth);
    EXPECT_EQ(header.colourType, row.header.colourType);
    EXPECT_EQ(Decoded(png), changed);
  }
  PngEncoder encoder;
  EXPECT_THROW(encoder.Encode(RasterPage(QImage())), Error);
}

// Pages of 512 to 2048 and the screens' shapes: no more than 5 % over
// libpng's file of the same rows.
TEST(PngEncoder, BlackAndWhitePagesAreAboutLibpngsSize) {
  const struct {
    int width;
    int height;
  } shapes[] = {{512, 512}, {700, 700}, {1024, 1024}, {1080, 1920}, {1920, 1080}, {2048, 2048}};
  for (const auto& shape : shapes) {
    for (const BuiltinPair& pair : kBuiltinPairs) {
      SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " " + pair.name);
      const BatchPage page = PageOf(pair.Texts(), shape.width, shape.height, 5);
      const QByteArray ours = Encoded(*page.source);
      EXPECT_LE(static_cast<double>(ours.size()), 1.05 * static_cast<double>(LibpngFileOf(page.raster).size()));
    }
  }
}

}  // namespace
}  // namespace kestrune
