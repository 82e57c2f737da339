/*
 * Checks that a page is cut into squares, that equal squares share one number, and that the search
 * gives up past a limit. FindPageBlocks is fed the same puzzle page as a raster and as row strips,
 * then small pages with a known count of distinct squares. ExpectBlocksOf compares each result
 * with the page's own pixels, using Square to turn a number back into a picture.
 */
#include "puzzle/page_blocks.h"

#include <gtest/gtest.h>

#include <QRect>
#include <set>

#include "page_fixture.h"
#include "puzzle/page_raster.h"

namespace kestrune {
namespace {

constexpr int kSide = PageBlocks::kBlockSide;

QImage Square(const PageBlocks& blocks, std::uint32_t id) {
  QImage square(kSide, kSide, kPageFormat);
  for (int y = 0; y < kSide; ++y) {
    // Squares lie one after another in `pixels`, each line by line, so line y of square `id`
    // starts at id * kBlockPixels + y * kSide.
    std::copy_n(blocks.pixels.data() + id * PageBlocks::kBlockPixels + y * kSide, kSide,
                reinterpret_cast<QRgb*>(square.scanLine(y)));
  }
  return square;
}

// Squares share a number exactly when their pixels are the same, and each
// number's pixels are those of its squares.
void ExpectBlocksOf(const QImage& page, const PageBlocks& blocks, const std::string& name) {
  // The shape must hold before the loops index `ids` by it. A failed ASSERT leaves only this
  // helper; the calling test goes on.
  ASSERT_EQ(blocks.columns, page.width() / kSide) << name;
  ASSERT_EQ(blocks.rows, page.height() / kSide) << name;
  ASSERT_EQ(blocks.ids.size(), static_cast<std::size_t>(blocks.columns * blocks.rows)) << name;
  std::set<std::uint32_t> used;
  for (int row = 0; row < blocks.rows; ++row) {
    for (int column = 0; column < blocks.columns; ++column) {
      const std::uint32_t id = blocks.ids[static_cast<std::size_t>(row * blocks.columns + column)];
      // Must stop here on a bad number, since Square would read past the stored pixels.
      ASSERT_LT(id, blocks.Count()) << name;
      EXPECT_EQ(page.copy(column * kSide, row * kSide, kSide, kSide), Square(blocks, id))
          << name << " at " << row << ", " << column;
      used.insert(id);
    }
  }
  // Each number seen is below Count(), so equal sizes mean that no stored square goes unused.
  EXPECT_EQ(used.size(), blocks.Count()) << name;
  // Comparing each pair catches the same pixels stored under two numbers, which the check against
  // the page would let through.
  for (std::uint32_t a = 0; a < blocks.Count(); ++a) {
    for (std::uint32_t b = a + 1; b < blocks.Count(); ++b) {
      EXPECT_NE(Square(blocks, a), Square(blocks, b)) << name << ": " << a << " and " << b;
    }
  }
}

TEST(PageBlocks, NumbersTheDistinctSquaresOfRastersAndStrips) {
  const PageDrawing drawing({"ぬ", "め"}, PageFont(96));
  for (const std::int32_t size : {512, 1024}) {
    RandomSource random(5);
    const PuzzlePlan plan = drawing.Plan(size, size, random);
    const QImage page = drawing.Compose(size, size, plan);
    const std::string name = std::to_string(size);
    const std::optional<PageBlocks> fromRaster = FindPageBlocks(RasterPage(page), SIZE_MAX);
    // The strip source is gone after this statement, so the result must not depend on it.
    const std::optional<PageBlocks> fromStrips = FindPageBlocks(*drawing.Source(size, size, plan), SIZE_MAX);
    ASSERT_TRUE(fromRaster && fromStrips) << name;
    ExpectBlocksOf(page, *fromRaster, name + ", raster");
    ExpectBlocksOf(page, *fromStrips, name + ", strips");
    // A puzzle page repeats: far fewer distinct squares than squares.
    EXPECT_LT(fromRaster->Count() * 4, fromRaster->ids.size()) << name;
  }
}

TEST(PageBlocks, GivesUpOnceMoreThanTheMostDiffer) {
  const QImage white = [] {
    QImage page(64, 32, kPageFormat);
    page.fill(kWhite);
    return page;
  }();
  QImage twoKinds = white;
  // Pixel (17, 3) falls in the second square of the top row, as 17 / 16 = 1. Writing to the copy
  // detaches it, so `white` stays white.
  twoKinds.setPixel(17, 3, kBlack);  // one square of eight differs
  QImage threeKinds = twoKinds;
  threeKinds.setPixel(63, 31, kBlack);
  const struct {
    const char* name;
    QImage page;
    std::size_t distinct;
  } cases[] = {{"white", white, 1}, {"one dot", twoKinds, 2}, {"two dots", threeKinds, 3}};
  for (const auto& row : cases) {
    const RasterPage page(row.page);
    const std::optional<PageBlocks> enough = FindPageBlocks(page, row.distinct);
    ASSERT_TRUE(enough) << row.name;
    EXPECT_EQ(enough->Count(), row.distinct) << row.name;
    ExpectBlocksOf(row.page, *enough, row.name);
    // The limit is inclusive: three distinct squares pass with a limit of 3 and give nothing with
    // 2. For the white page the limit tried here is 0.
    EXPECT_FALSE(FindPageBlocks(page, row.distinct - 1)) << row.name;
  }
}

}  // namespace
}  // namespace kestrune
