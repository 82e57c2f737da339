/*
 * Checks the cutting of a page into numbered distinct squares, both against the page's own pixels
 * and against a second search of the same page. The first two tests rebuild squares from the
 * result and hold them against the image, for rasters and strips and for limits just met and just
 * missed. The last test passes one book through a long run of pages and repeats each search
 * without it, so the order of its pages matters.
 */
#include "jpeg/page_squares.h"

#include <gtest/gtest.h>

#include <QRect>
#include <algorithm>
#include <set>

#include "puzzle/page_raster.h"
#include "support/page_fixture.h"

namespace kestrune {
namespace {

using jpeg::FindPageSquares;
using jpeg::PageSquares;

constexpr int kSide = jpeg::kSquareSide;

// The pixels of the squares lie one after another, each square row by row. With a side of 16, row
// 3 of square 2 starts at 2 * 256 + 3 * 16 = 560. `id` must be below Count(), which is not checked
// here.
QImage Square(const PageSquares& squares, std::uint32_t id) {
  QImage square(kSide, kSide, kPageFormat);
  for (int y = 0; y < kSide; ++y) {
    std::copy_n(squares.pixels.data() + id * jpeg::kSquarePixels + y * kSide, kSide,
                reinterpret_cast<QRgb*>(square.scanLine(y)));
  }
  return square;
}

// Squares share a number exactly when their pixels are the same, and each
// number's pixels are those of its squares.
void ExpectSquaresOf(const QImage& page, const PageSquares& squares, const std::string& name) {
  ASSERT_EQ(squares.columns, page.width() / kSide) << name;
  ASSERT_EQ(squares.rows, page.height() / kSide) << name;
  ASSERT_EQ(squares.ids.size(), static_cast<std::size_t>(squares.columns * squares.rows)) << name;
  std::set<std::uint32_t> used;
  for (int row = 0; row < squares.rows; ++row) {
    for (int column = 0; column < squares.columns; ++column) {
      const std::uint32_t id = squares.ids[static_cast<std::size_t>(row * squares.columns + column)];
      // An assertion, not an expectation: the number is used next as an offset into the pixels,
      // and one out of range would read past their end.
      ASSERT_LT(id, squares.Count()) << name;
      EXPECT_EQ(page.copy(column * kSide, row * kSide, kSide, kSide), Square(squares, id))
          << name << " at " << row << ", " << column;
      used.insert(id);
    }
  }
  // Each number seen is below Count(), so equal totals mean that no number is left without a
  // square on the page.
  EXPECT_EQ(used.size(), squares.Count()) << name;
  for (std::uint32_t a = 0; a < squares.Count(); ++a) {
    for (std::uint32_t b = a + 1; b < squares.Count(); ++b) {
      EXPECT_NE(Square(squares, a), Square(squares, b)) << name << ": " << a << " and " << b;
    }
  }
}

TEST(PageSquares, NumbersTheDistinctSquaresOfRastersAndStrips) {
  const PageDrawing drawing({"ぬ", "め"}, PageFont(96));
  for (const std::int32_t size : {512, 1024}) {
    RandomSource random(5);
    const PuzzlePlan plan = drawing.Plan(size, size, random);
    const QImage page = drawing.Compose(size, size, plan);
    const std::string name = std::to_string(size);
    const std::optional<PageSquares> fromRaster = FindPageSquares(RasterPage(page), SIZE_MAX);
    const std::optional<PageSquares> fromStrips = FindPageSquares(*drawing.Source(size, size, plan), SIZE_MAX);
    ASSERT_TRUE(fromRaster && fromStrips) << name;
    ExpectSquaresOf(page, *fromRaster, name + ", raster");
    ExpectSquaresOf(page, *fromStrips, name + ", strips");
    // A puzzle page repeats: far fewer distinct squares than squares.
    EXPECT_LT(fromRaster->Count() * 4, fromRaster->ids.size()) << name;
  }
}

TEST(PageSquares, GivesUpOnceMoreThanTheMostDiffer) {
  const QImage white = [] {
    QImage page(64, 32, kPageFormat);
    page.fill(kWhite);
    return page;
  }();
  QImage twoKinds = white;
  twoKinds.setPixel(17, 3, kBlack);  // one square of eight differs
  QImage threeKinds = twoKinds;
  // The far corner lies in the last square, column 3 of row 1, so a search going row by row meets
  // the third kind only at the end.
  threeKinds.setPixel(63, 31, kBlack);
  const struct {
    const char* name;
    QImage page;
    std::size_t distinct;
  } cases[] = {{"white", white, 1}, {"one dot", twoKinds, 2}, {"two dots", threeKinds, 3}};
  for (const auto& row : cases) {
    const RasterPage page(row.page);
    const std::optional<PageSquares> enough = FindPageSquares(page, row.distinct);
    ASSERT_TRUE(enough) << row.name;
    EXPECT_EQ(enough->Count(), row.distinct) << row.name;
    ExpectSquaresOf(row.page, *enough, row.name);
    // One less than the page holds must give nothing; for the white page that is a limit of 0,
    // which even a single kind exceeds.
    EXPECT_FALSE(FindPageSquares(page, row.distinct - 1)) << row.name;
  }
}

// The numbering itself must match, not just the grouping, since ids and pixels are compared
// element by element. Row names are the exception: they are held to their meaning within `found`
// and not to the names in `fresh`.
void ExpectSameSquares(const PageSquares& found, const PageSquares& fresh, const std::string& name) {
  EXPECT_EQ(found.columns, fresh.columns) << name;
  EXPECT_EQ(found.rows, fresh.rows) << name;
  EXPECT_EQ(found.ids, fresh.ids) << name;
  EXPECT_EQ(found.pixels, fresh.pixels) << name;
  EXPECT_EQ(found.kinds, fresh.kinds) << name;
  EXPECT_EQ(found.hashes, fresh.hashes) << name;
  // Rows that share a name share their squares.
  ASSERT_EQ(found.rowNames.size(), static_cast<std::size_t>(found.rows)) << name;
  const auto columns = static_cast<std::ptrdiff_t>(found.columns);
  for (std::ptrdiff_t a = 0; a < found.rows; ++a) {
    for (std::ptrdiff_t b = a + 1; b < found.rows; ++b) {
      // Rows with kNoName carry equal values without claiming to be alike, so they are skipped
      // along with pairs whose names differ.
      if (found.rowNames[static_cast<std::size_t>(a)] != found.rowNames[static_cast<std::size_t>(b)] ||
          found.rowNames[static_cast<std::size_t>(a)] == PageSquares::kNoName) {
        continue;
      }
      EXPECT_TRUE(std::equal(found.ids.begin() + a * columns, found.ids.begin() + (a + 1) * columns,
                             found.ids.begin() + b * columns))
          << name << ": rows " << a << " and " << b;
    }
  }
}

// A page whose lines the program changes between pages: the same pointers
// hold other pixels on the next page.
class ReusedLines final : public PageSource {
 public:
  explicit ReusedLines(QImage& page) : page_(page) {}
  int Width() const override { return page_.width(); }
  int Height() const override { return page_.height(); }
  // constScanLine does not detach the image, so the pointer leads into the caller's own pixels,
  // and the buffer offered as second parameter stays unused. The cast needs a 32-bit format.
  const QRgb* Line(int y, QRgb*) const override { return reinterpret_cast<const QRgb*>(page_.constScanLine(y)); }

 private:
  QImage& page_;
};

// What one page leaves for the next changes nothing of what the next one
// finds: pages of a batch, of other sizes, with lines built on the way (ink
// of rows overlapping), with other pixels under the same pointers, and
// enough distinct lines to fill what is kept.
TEST(PageSquares, WhatPagesBeforeLeftFindsWhatNothingKeptFinds) {
  const PageDrawing drawing({"ぬ", "め"}, PageFont(96));
  const std::optional<QFont> tall = TallInkFont();
  ASSERT_TRUE(tall);
  const PageDrawing overlapping(TallInkTexts(), *tall);
  QImage reused = drawing.Compose(512, 512, [&] {
    RandomSource random(3);
    return drawing.Plan(512, 512, random);
  }());
  jpeg::SquareBook book;
  const auto expectSame = [&](const PageSource& page, const std::string& name) {
    const std::optional<PageSquares> found = FindPageSquares(page, SIZE_MAX, book);
    const std::optional<PageSquares> fresh = FindPageSquares(page, SIZE_MAX);
    ASSERT_TRUE(found && fresh) << name;
    ExpectSameSquares(*found, *fresh, name);
  };
  RandomSource random(8);
  for (int page = 0; page < 3; ++page) {
    for (const std::int32_t size : {512, 512, 1024, 200}) {
      const std::string name = "page " + std::to_string(page) + ", " + std::to_string(size);
      expectSame(*drawing.Source(size, 512, drawing.Plan(size, 512, random)), name + ", strips");
      expectSame(RasterPage(drawing.Compose(size, size, drawing.Plan(size, size, random))), name + ", raster");
      expectSame(*overlapping.Source(size, 512, overlapping.Plan(size, 512, random)), name + ", overlapping ink");
    }
    // The search comes before the two dots are set, so the next round finds the same lines changed
    // since the book last saw them.
    expectSame(ReusedLines(reused), "reused lines " + std::to_string(page));
    reused.setPixel(page * 40 + 3, 300, page % 2 == 0 ? qRgb(0, 0, 0) : qRgb(200, 10, 10));
    reused.setPixel(page * 40 + 3, 20, qRgb(0, 0, 0));
  }
  // Each page has more distinct lines than half of what is kept.
  const int width = static_cast<int>(jpeg::SquareBook::kMostLinePixels / 1024);
  // A page of 640 lines holds about 640 / 1024 = 0.63 of kMostLinePixels, so two different ones
  // exceed it together. The seeds run 1, 1, 2, 1, 3, 1: the first page comes back at once, then
  // after others.
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    expectSame(RasterPage(RandomPixels(width, 640, seed)), "random pixels " + std::to_string(seed));
    expectSame(RasterPage(RandomPixels(width, 640, 1)), "random pixels 1 again, after " + std::to_string(seed));
  }
}

}  // namespace
}  // namespace kestrune
