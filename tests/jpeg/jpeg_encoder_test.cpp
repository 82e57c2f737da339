// Whichever way a page is encoded, by its lines or through the square memo, from
// a raster or from row strips, its bytes are libjpeg-turbo's own for the same
// pixels with the same settings: cjpeg is the oracle.
#include "jpeg/jpeg_encoder.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

// For the libjpeg message codes the error text must carry.
#include <jerror.h>
#include <jpeglib.h>

#include "errors/error.h"
#include "jpeg/page_encoding.h"
#include "jpeg/page_squares.h"
#include "jpeg/square_memo.h"
#include "jpeg_oracle.h"
#include "puzzle/builtin_pairs.h"
#include "puzzle/page_raster.h"
#include "support/page_fixture.h"

namespace kestrune {
namespace {

using jpeg::Way;

TEST(JpegEncoder, BuiltinPairsGiveCjpegsBytesEveryWayAtEverySize) {
  const Cjpeg cjpeg;
  std::uint32_t seed = 90;
  for (const BuiltinPair& pair : kBuiltinPairs) {
    const PageDrawing drawing(pair.Texts(), PageFont(96));
    for (const std::int32_t size : {512, 768, 1024}) {
      RandomSource random(seed++);
      ExpectPuzzlePageEveryWay(cjpeg, drawing, size, drawing.Plan(size, size, random), NameOf(pair.Texts(), size));
    }
  }
}

TEST(JpegEncoder, CustomTextsGiveCjpegsBytesEveryWay) {
  const Cjpeg cjpeg;
  const PuzzleTexts cases[] = {
      {"ぬめぬめぬめぬめぬめぬめ", "めぬめぬめぬめぬめぬめぬ"},  // wide: few columns
      {"a\u20DD", "e\u20DD"},                                    // ink overlapping the neighbours
      {"\u093F", "\u0BC6"},                                      // ink left of the cell, off the page
      {"g\u0327\u0328\u0316\u0317", "a\u0301\u0301\u0301"},      // stacked combining marks
      {"W", ""},                                                 // an odd cell without ink
      {QString(80, u'W'), "x"},                                  // wider than the page: all white
  };
  std::uint32_t seed = 7;
  for (const PuzzleTexts& texts : cases) {
    const PageDrawing drawing(texts, PageFont(96));
    for (const std::int32_t size : {512, 1024}) {
      RandomSource random(seed++);
      ExpectPuzzlePageEveryWay(cjpeg, drawing, size, drawing.Plan(size, size, random), NameOf(texts, size));
    }
  }
}

// Rows whose ink overlaps: the strips' lines are built, not held.
TEST(JpegEncoder, InkTallerThanARowGivesCjpegsBytesEveryWay) {
  const std::optional<QFont> font = TallInkFont();
  if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
  const Cjpeg cjpeg;
  const PageDrawing drawing(TallInkTexts(), *font);
  ASSERT_TRUE(drawing.DrawsOnAnyThread());
  for (const std::int32_t size : {512, 1024}) {
    RandomSource random(3);
    const PuzzlePlan plan = drawing.Plan(size, size, random);
    const std::unique_ptr<PageSource> strips = drawing.Source(size, size, plan);
    std::vector<QRgb> scratch(static_cast<std::size_t>(size));
    int built = 0;
    for (int y = 0; y < size; ++y) built += strips->Line(y, scratch.data()) == scratch.data() ? 1 : 0;
    ASSERT_GT(built, 0) << size << ": no rows overlap";
    ExpectPuzzlePageEveryWay(cjpeg, drawing, size, plan, NameOf(TallInkTexts(), size));
  }
}

TEST(JpegEncoder, TheOddCellAtEveryEdgeAndCorner) {
  const Cjpeg cjpeg;
  const PageDrawing drawing({"ぬ", "め"}, PageFont(96));
  for (const std::int32_t size : {512, 1024}) {
    RandomSource random(1);
    PuzzlePlan plan = drawing.Plan(size, size, random);
    const std::int32_t columns = plan.layout.columnCount;
    const std::int32_t rows = plan.layout.rowCount;
    const struct {
      const char* name;
      std::int32_t row;
      std::int32_t column;
    } places[] = {
        {"top left", 0, 0},
        {"top", 0, columns / 2},
        {"top right", 0, columns - 1},
        {"left", rows / 2, 0},
        {"right", rows / 2, columns - 1},
        {"bottom left", rows - 1, 0},
        {"bottom", rows - 1, columns / 2},
        {"bottom right", rows - 1, columns - 1},
    };
    for (const auto& place : places) {
      plan.oddIndex = static_cast<std::uint32_t>(place.row * columns + place.column);
      ExpectPuzzlePageEveryWay(cjpeg, drawing, size, plan, std::string(place.name) + " at " + std::to_string(size));
    }
  }
}

// A batch's pages through one encoder, which takes its scans' bytes from the
// pages before where their squares are the same: the odd cell anywhere, at
// many remainders of the bits by 8, in black and white and in grey, pages
// that are the same as one before, and pages of another size between.
TEST(JpegEncoder, PagesFromTheScansOfThePagesBeforeGiveLibjpegsBytes) {
  const Cjpeg cjpeg;
  const std::optional<QFont> tall = TallInkFont();
  const struct {
    const char* name;
    PageDrawing drawing;
    QSize size;
  } batches[] = {
      {"ぬ/め", PageDrawing({"ぬ", "め"}, PageFont(96)), {1024, 1024}},
      {"grey", PageDrawing({"露", "霧"}, PageFont(PageFontChoice{"IPAMincho", 24}, 96)), {512, 512}},
      {"off the squares", PageDrawing({"I", "1"}, PageFont(96)), {333, 250}},
      {"rows whose ink overlaps", PageDrawing(TallInkTexts(), tall ? *tall : PageFont(96)), {512, 512}},
  };
  for (const auto& batch : batches) {
    JpegEncoder encoder;
    RandomSource random(42);
    const auto encode = [&](const PuzzlePlan& plan, const std::string& name) {
      const std::unique_ptr<PageSource> page = batch.drawing.Source(batch.size.width(), batch.size.height(), plan);
      encoder.Encode(*page);
      const QByteArray alone = Encoded(*page, kAlwaysLines);
      EXPECT_EQ(BytesOf(encoder), alone) << batch.name << ", " << name;
      return alone;
    };
    for (int page = 0; page < 48; ++page) {
      const PuzzlePlan plan = batch.drawing.Plan(batch.size.width(), batch.size.height(), random);
      const QByteArray bytes = encode(plan, "page " + std::to_string(page));
      if (page % 16 == 0) {
        EXPECT_EQ(bytes, cjpeg.Encode(batch.drawing.Compose(batch.size.width(), batch.size.height(), plan)))
            << batch.name << ", page " << page << ", cjpeg";
      }
      if (page % 8 == 1) encode(plan, "page " + std::to_string(page) + " again");
      if (page == 20) {
        const PageDrawing other({"ぬ", "め"}, PageFont(96));
        RandomSource elsewhere(3);
        const PuzzlePlan between = other.Plan(768, 768, elsewhere);
        const std::unique_ptr<PageSource> otherSize = other.Source(768, 768, between);
        encoder.Encode(*otherSize);
        EXPECT_EQ(BytesOf(encoder), Encoded(*otherSize, kAlwaysLines)) << batch.name << ", another size";
      }
    }
    PuzzlePlan corner = batch.drawing.Plan(batch.size.width(), batch.size.height(), random);
    for (const std::uint32_t odd : {0U, static_cast<std::uint32_t>(corner.layout.CellCount() - 1)}) {
      corner.oddIndex = odd;
      encode(corner, "odd cell " + std::to_string(odd));
    }
  }
}

// A page of more distinct squares than pay for the square way goes by lines;
// the next of a batch, whose squares the page before showed, learns them all,
// and those after need only their new ones. Pages of other squares between
// still go by lines.
TEST(JpegEncoder, SquaresThePageBeforeShowedCountAsMet) {
  const QFont mincho = PageFont(PageFontChoice{"IPAMincho", 24}, 96);
  const PageDrawing batch({"ぬ", "め"}, mincho);
  const PageDrawing other({"露", "霧"}, mincho);
  std::unique_ptr<jpeg::SquareMemo> memo;
  JpegBuffer out;
  RandomSource random(9);
  const auto encode = [&](const PageDrawing& drawing, const std::string& name) {
    const std::unique_ptr<PageSource> page = drawing.Source(512, 512, drawing.Plan(512, 512, random));
    const std::optional<jpeg::PageSquares> squares = jpeg::FindPageSquares(*page, SIZE_MAX);
    EXPECT_GT(squares->Count(), SquareMemoLimit(512, 512)) << name << ": few distinct squares show nothing";
    const Way way = jpeg::EncodePage(*page, SquareMemoLimit(512, 512), memo, out);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out.Data()), static_cast<qsizetype>(out.Size())),
              Encoded(*page, kAlwaysLines))
        << name;
    return way;
  };
  EXPECT_EQ(encode(batch, "the first page"), Way::kLines);
  EXPECT_EQ(encode(other, "another pair's page"), Way::kLines);
  EXPECT_EQ(encode(batch, "the first pair again"), Way::kLines);
  for (int page = 0; page < 4; ++page) EXPECT_EQ(encode(batch, "page " + std::to_string(page)), Way::kSquareMemo);
}

// Smooth ramps of every colour, a little different in each square, and a dot
// that names the square: every square differs and has coefficients of its own.
QImage EverySquareDifferent(int width, int height) {
  QImage page(width, height, QImage::Format_RGB32);
  constexpr int kSide = jpeg::kSquareSide;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int square = (y / kSide) * (width / kSide) + x / kSide;
      const int red = (x * 255) / std::max(width - 1, 1);
      const int green = (y * 255) / std::max(height - 1, 1);
      const int blue = ((x % kSide) * 16 + (y % kSide) + square * 7) % 256;
      const bool dot = (x % kSide) == square % kSide && (y % kSide) == (square / kSide) % kSide;
      page.setPixel(x, y, dot ? qRgb(255 - red, 255 - green, square % 256) : qRgb(red, green, blue));
    }
  }
  return page;
}

TEST(JpegEncoder, PagesOfManyDistinctSquaresGiveCjpegsBytesEveryWay) {
  const Cjpeg cjpeg;
  const struct {
    const char* name;
    QImage page;
  } cases[] = {
      // More distinct squares than one picture of them can hold, or than an
      // encoder remembers.
      {"random pixels, 1024", RandomPixels(1024, 1024, 1)},
      {"random pixels, one square", RandomPixels(16, 16, 2)},
      {"random pixels, a row and a bit of squares", RandomPixels(16 * 67, 32, 5)},
      {"every square different, 1024", EverySquareDifferent(1024, 1024)},
      {"every square different, 48 x 32", EverySquareDifferent(48, 32)},
  };
  for (const auto& row : cases) {
    const RasterPage source(row.page);
    const std::optional<jpeg::PageSquares> squares = jpeg::FindPageSquares(source, kAlwaysSquares);
    ASSERT_TRUE(squares) << row.name;
    ASSERT_EQ(squares->Count(), squares->ids.size()) << row.name << ": squares alike";
    ExpectEveryWayGives(cjpeg.Encode(row.page), source, Way::kLines, row.name);
  }
}

// libjpeg fills the squares cut short by the page's edges out with its last
// column and line, and makes the blocks wholly past them of a DC value alone.
TEST(JpegEncoder, PagesOtherThanWholeSquaresGiveCjpegsBytesEveryWay) {
  const Cjpeg cjpeg;
  for (const QSize size : {QSize(20, 16), QSize(16, 20), QSize(1, 1), QSize(515, 300)}) {
    const QImage page = RandomPixels(size.width(), size.height(), 3).scaled(size * 2).copy(QRect(QPoint(), size));
    const std::string name = std::to_string(size.width()) + " x " + std::to_string(size.height());
    ExpectEveryWayGives(cjpeg.Encode(page), RasterPage(page), Way::kLines, name);
  }
  // The same lines in a whole row of squares and in the last one, cut short.
  QImage stripes(48, 40, kPageFormat);
  for (int x = 0; x < stripes.width(); ++x) {
    for (int y = 0; y < stripes.height(); ++y) stripes.setPixel(x, y, x % 3 == 0 ? kBlack : kWhite);
  }
  ExpectEveryWayGives(cjpeg.Encode(stripes), RasterPage(stripes), Way::kLines, "stripes, 48 x 40");
}

// One encoder for many pages, as a batch worker has: what it keeps from a
// page (its buffer, the squares it has met) never shows in the next one.
TEST(JpegEncoder, AnEncoderOfManyPagesGivesEachItsOwnBytes) {
  std::vector<std::pair<std::string, QImage>> pages;
  std::uint32_t seed = 30;
  for (const BuiltinPair& pair : kBuiltinPairs) {
    for (const int size : {1024, 512, 768}) {
      pages.emplace_back(NameOf(pair.Texts(), size), DrawnTestPage(size, seed++));
    }
  }
  // Noise between puzzles: a large page, and more squares than are remembered.
  pages.insert(pages.begin() + 2, {"random pixels", RandomPixels(1024, 1024, 4)});
  pages.insert(pages.begin() + 7, {"every square different", EverySquareDifferent(512, 512)});
  JpegEncoder encoder;
  for (const auto& [name, page] : pages) {
    const RasterPage source(page);
    const QByteArray alone = Encoded(source, kAlwaysLines);
    for (const std::size_t mostSquares : {kAlwaysSquares, kAlwaysLines}) {
      encoder.Encode(source, mostSquares);
      EXPECT_EQ(BytesOf(encoder), alone) << name << ", " << mostSquares;
    }
  }
}

TEST(JpegEncoder, PagesOfOtherPixelFormatsGiveTheSameBytes) {
  const QImage page = DrawnTestPage(512);
  const QByteArray expected = EncodedJpeg(page);
  for (const QImage::Format format : {QImage::Format_RGB888, QImage::Format_ARGB32, QImage::Format_RGB16}) {
    EXPECT_EQ(EncodedJpeg(page.convertToFormat(format)), expected) << format;
  }
}

TEST(JpegEncoder, OutputIsABaselineJfifOfThePageSize) {
  const QImage page = DrawnTestPage(768);
  const QByteArray bytes = EncodedJpeg(page);
  EXPECT_TRUE(bytes.startsWith("\xFF\xD8\xFF\xE0\x00\x10JFIF"));
  EXPECT_FALSE(bytes.contains("\xFF\xC2"));  // never progressive
  // Baseline frame header: length 17, 8-bit samples, 768 x 768, three components.
  EXPECT_TRUE(bytes.contains(QByteArray("\xFF\xC0\x00\x11\x08\x03\x00\x03\x00\x03", 10)));
  EXPECT_EQ(QImage::fromData(bytes, "JPEG").size(), QSize(768, 768));
}

TEST(JpegEncoder, LibjpegErrorsBecomeErrorsWithTheMessageCode) {
  const struct {
    const char* name;
    QImage page;
    int code;
  } cases[] = {
      {"empty picture", QImage(), JERR_EMPTY_IMAGE},
      {"wider than JPEG allows", QImage(JPEG_MAX_DIMENSION + 1, 1, QImage::Format_RGB32), JERR_IMAGE_TOO_BIG},
      // Whole squares, but more lines than JPEG allows.
      {"taller than JPEG allows", QImage(16, (JPEG_MAX_DIMENSION / 16 + 1) * 16, QImage::Format_RGB32),
       JERR_IMAGE_TOO_BIG},
  };
  for (const auto& row : cases) {
    for (const std::size_t mostSquares : {kAlwaysLines, kAlwaysSquares}) {
      try {
        Encoded(RasterPage(row.page), mostSquares);
        ADD_FAILURE() << row.name << ": no error";
      } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), "JPEG エラー #" + std::to_string(row.code)) << row.name;
      }
    }
  }
}

}  // namespace
}  // namespace kestrune
