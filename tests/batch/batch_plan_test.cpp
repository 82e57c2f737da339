/*
 * Checks that a batch plan gives any page from its index, in any order. A page's path follows from
 * the start time, the index and the page count, and its odd cell from the seed and the page's
 * place in the sequence of random draws, which the tests replay with their own RandomSource. The
 * naming rule is also run backwards, from a file name to its page index, so that names can be told
 * apart from those of other files.
 */
#include "batch/batch_plan.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "batch/tier_order.h"
#include "files/output_path.h"
#include "key_fixture.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_font.h"

namespace kestrune {
namespace {

QDateTime Start() { return {QDate(2026, 3, 3), QTime(9, 5, 7)}; }

// With writePages false the pages get no paths. The drawing is built from options.texts because
// texts has been moved from by then.
BatchPlan PlanOf(std::int32_t count, std::uint32_t seed, PuzzleTexts texts = {"ぬ", "め"}, std::int32_t size = 512,
                 bool writePages = true) {
  BatchOptions options;
  options.count = count;
  options.size = size;
  options.texts = std::move(texts);
  options.outDirectory = "out";
  options.writePages = writePages;
  return PlanBatch(options, seed, Start(), PageDrawing(options.texts, PageFont(96)));
}

TEST(BatchPlan, OnePageHasTheWindowsName) {
  // A batch of one page has no number in its name, and an empty directory adds no slash.
  EXPECT_EQ(BatchPagePath("out", Start(), 0, 1), MakeOutputPath("out", Start()));
  EXPECT_EQ(BatchPagePath("", Start(), 0, 1), "kestrune0303090507.jpg");
}

TEST(BatchPlan, SeveralPagesGetDistinctCountedNames) {
  const struct {
    // The number in a name is the index plus one, padded to the digits of the count but to four at
    // least: index 0 is 0001 of 2 and 00001 of 10000. The names of one batch therefore have one
    // length.
    std::int32_t index;
    std::int32_t count;
    const char* path;
  } cases[] = {
      {0, 2, "out/kestrune0303090507-0001.jpg"},         {11, 12, "out/kestrune0303090507-0012.jpg"},
      {9998, 9999, "out/kestrune0303090507-9999.jpg"},   {0, 10000, "out/kestrune0303090507-00001.jpg"},
      {9999, 10000, "out/kestrune0303090507-10000.jpg"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(BatchPagePath("out", Start(), row.index, row.count), row.path) << row.index;
  }

  // The prefix replaces "kestrune" and brings its own dash, if any, so "drill-" is followed
  // directly by the time.
  EXPECT_EQ(BatchPagePath("out", Start(), 0, 1, ".jpg", "drill-"), "out/drill-0303090507.jpg");
  EXPECT_EQ(BatchPagePath("", Start(), 4, 12, ".png", "ドリル"), "ドリル0303090507-0005.png");

  const BatchPlan plan = PlanOf(300, 1);
  std::set<QString> paths;
  for (std::size_t index = 0; index < 300; ++index) paths.insert(plan.Page(index).path);
  EXPECT_EQ(paths.size(), 300u);
}

// The names a directory holds are told apart from the batch's own by the
// inverse of the naming rule.
TEST(BatchPlan, AFileNameIsKnownAsThePageOfThatName) {
  // A name must be exactly what the batch would write for that count: 0001 belongs to a batch of 2
  // but not to one of 1 or 10000. Numbers start at 1, and "+001" is refused although many number
  // parsers would take the sign.
  const struct {
    const char* name;
    std::int32_t count;
    std::optional<std::int32_t> index;
  } cases[] = {
      {"kestrune0303090507.jpg", 1, 0},
      {"kestrune0303090507-0001.jpg", 1, std::nullopt},
      {"kestrune0303090508.jpg", 1, std::nullopt},
      {"kestrune0303090507-0001.jpg", 2, 0},
      {"kestrune0303090507-0002.jpg", 2, 1},
      {"kestrune0303090507-0003.jpg", 2, std::nullopt},
      {"kestrune0303090507-0000.jpg", 2, std::nullopt},
      {"kestrune0303090507.jpg", 2, std::nullopt},
      {"kestrune0303090507-001.jpg", 2, std::nullopt},
      {"kestrune0303090507-00001.jpg", 2, std::nullopt},
      {"kestrune0303090507-+001.jpg", 2, std::nullopt},
      {"kestrune0303090507-0001.jpg.Ab3xYz", 2, std::nullopt},
      {"kestrune0303090507-0001.png", 2, std::nullopt},
      {"kestrune0303090507-10000.jpg", 10000, 9999},
      {"kestrune0303090507-0001.jpg", 10000, std::nullopt},
      {"kestrune0303090507-2147483647.jpg", 2147483647, 2147483646},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(BatchPageIndex(row.name, Start(), row.count), row.index) << row.name << " of " << row.count;
  }
  // The counts lie on both sides of the steps from no number to a number and from four digits to
  // five. For 9999 the indexes are 0, 4999 and 9998; mid(4) drops "out/".
  for (const std::int32_t count : {1, 2, 9999, 10000, 2147483647}) {
    for (const std::int32_t index : {0, count / 2, count - 1}) {
      const QString path = BatchPagePath("out", Start(), index, count);
      EXPECT_EQ(BatchPageIndex(path.mid(4), Start(), count), index) << path.toStdString();
    }
  }
}

// Any batch's page names, of any second, are read back to their second and
// index, so that one reading of a directory tells which seconds are taken.
TEST(BatchPlan, APageNameIsReadBackToItsSecondAndIndex) {
  // The second is read from the name and must be exactly ten digits right after the prefix, so
  // nine, eleven or a letter among them fail. The number still has to suit the count: 0003 of 5 is
  // index 2, while 0006 of 5 is no page.
  const struct {
    const char* name;
    const char* prefix;
    std::int32_t count;
    std::optional<std::int32_t> index;  // with the second 1225053634
  } cases[] = {
      {"kestrune1225053634.jpg", "kestrune", 1, 0},
      {"kestrune1225053634-0003.jpg", "kestrune", 5, 2},
      {"kestrune1225053634-0006.jpg", "kestrune", 5, std::nullopt},
      {"kestrune1225053634-0003.jpg", "kestrune", 1, std::nullopt},
      {"kestrune1225053634.jpg", "kestrune", 5, std::nullopt},
      {"drill-1225053634-0001.jpg", "drill-", 2, 0},
      {"kestrune1225053634-0001.jpg", "drill-", 2, std::nullopt},
      {"drill-122505363-0001.jpg", "drill-", 2, std::nullopt},
      {"drill-12250536344-0001.jpg", "drill-", 2, std::nullopt},
      {"drill-12250536x4-0001.jpg", "drill-", 2, std::nullopt},
      {"drill-1225053634-0001.jpg.Ab3xYz", "drill-", 2, std::nullopt},
      {"d1225053634.jpg", "d", 1, 0},
      {"d.jpg", "d", 1, std::nullopt},
      {"ドリル1225053634-10000.jpg", "ドリル", 10000, 9999},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::optional<BatchPageName> read = ReadBatchPageName(QString::fromUtf8(row.name), row.prefix, row.count);
    ASSERT_EQ(read.has_value(), row.index.has_value());
    // After the assertion above, an empty result is the expected one and there is nothing more to
    // compare.
    if (!read) continue;
    EXPECT_EQ(read->second, "1225053634");
    EXPECT_EQ(read->index, *row.index);
  }
}

// The names whose temporaries and placeholders a batch's start may remove:
// any batch's pages, of any second and count, and nothing else.
TEST(BatchPlan, PageNamesOfAnyBatchAreKnownAndNoOthers) {
  // Neither time nor count is given, so only the form decides: the prefix, ten digits, an optional
  // dash with digits, and .jpg.
  const struct {
    const char* name;
    bool page;
  } cases[] = {
      {"kestrune0303090507.jpg", true},
      {"kestrune1231235959-0001.jpg", true},
      {"kestrune0303090507-2147483647.jpg", true},
      {"kestrune0303090507-.jpg", false},
      {"kestrune0303090507-00a1.jpg", false},
      {"kestrune0303090507-0001.png", false},
      {"kestrune030309050-0001.jpg", false},
      {"kestrune0303090507-0001.jpg.kestrune-Ab12Cd", false},
      {"xkestrune0303090507.jpg", false},
      {"kestrune-0303.jpg", false},
      {"key.csv", false},
  };
  for (const auto& row : cases) EXPECT_EQ(IsBatchPageName(row.name), row.page) << row.name;
}

TEST(BatchPlan, PagesTakeOneDrawEachInPageOrder) {
  // This seed is above 2147483647, so it would not survive a signed 32-bit integer.
  const std::uint32_t seed = 4000000000u;
  const BatchPlan plan = PlanOf(500, seed);
  const auto cells = static_cast<std::uint32_t>(plan.Page(0).plan.layout.CellCount());
  ASSERT_GT(cells, 0u);

  RandomSource first(seed);
  EXPECT_EQ(plan.Page(0).plan.oddIndex, first.Draw(cells));

  // Each page is worked out on its own, in any order, and still gets the
  // draw that follows those of the pages before it.
  RandomSource sequence(seed);
  std::vector<std::uint32_t> drawn(500);
  for (std::uint32_t& odd : drawn) odd = sequence.Draw(cells);
  // This counts down from 499 to 0. The comparison uses the value before the decrement, so the
  // unsigned index is not used once it wraps.
  for (std::size_t index = 500; index-- > 0;) {
    const BatchPage page = plan.Page(index);
    EXPECT_EQ(page.plan.oddIndex, drawn[index]) << index;
    EXPECT_EQ(page.plan.layout, plan.Page(0).plan.layout);
  }
  EXPECT_EQ(plan.seed, seed);
}

TEST(BatchPlan, PagesThatAreNotWrittenHaveNoPathButTheSameCells) {
  const BatchPlan written = PlanOf(4, 21);
  // Seed and texts are the same and only writePages differs, so leaving out the files must not
  // change the draws.
  const BatchPlan unwritten = PlanOf(4, 21, {"ぬ", "め"}, 512, false);
  ASSERT_EQ(unwritten.count, written.count);
  for (std::size_t i = 0; i < static_cast<std::size_t>(written.count); ++i) {
    EXPECT_FALSE(written.Page(i).path.isEmpty());
    EXPECT_EQ(written.PagePath(i), written.Page(i).path);
    EXPECT_TRUE(unwritten.Page(i).path.isEmpty());
    EXPECT_TRUE(unwritten.PagePath(i).isEmpty());
    EXPECT_EQ(unwritten.Page(i).plan.oddIndex, written.Page(i).plan.oddIndex);
    EXPECT_EQ(unwritten.Page(i).plan.layout, written.Page(i).plan.layout);
  }
}

TEST(BatchPlan, TheLargestCountIsPlannedAtOnce) {
  const BatchPlan plan = PlanOf(2147483647, 77);
  const BatchPage last = plan.Page(2147483646);
  EXPECT_EQ(last.path, "out/kestrune0303090507-2147483647.jpg");
  RandomSource random(77);
  // Each earlier page took one draw, so page 2147483646 gets the one after that many have been
  // skipped.
  random.Skip(2147483646);
  EXPECT_EQ(last.plan.oddIndex, random.Draw(static_cast<std::uint32_t>(last.plan.layout.CellCount())));
}

TEST(BatchPlan, AGridWithoutCellsStillPlansEveryPage) {
  // A hundred W do not fit across 512 pixels, so the grid is empty, and the odd index of 0 then
  // names no cell.
  const BatchPlan plan = PlanOf(2, 9, {QString(100, u'W'), "x"});
  ASSERT_EQ(plan.count, 2);
  for (const BatchPage& page : {plan.Page(0), plan.Page(1)}) {
    EXPECT_EQ(page.plan.layout.CellCount(), 0);
    EXPECT_EQ(page.plan.oddIndex, 0u);
  }
}

TEST(BatchPlan, WithATierEachPageShowsItsRoundsNextPairAndTakesItsSecondDrawForItsOddCell) {
  const QFont font = PageFont(96);
  const std::vector<LookAlikePair> tier{{U'ば', U'ぱ', 5}, {U'I', U'1', 6}, {U'大', U'太', 3}};
  const PagePairs pairs(tier, font);
  BatchOptions options;
  options.count = 40;
  const std::uint32_t seed = 2718281828u;
  const BatchPlan plan = PlanBatch(options, seed, Start(), pairs);
  ASSERT_EQ(plan.count, 40);
  std::size_t index = 0;
  std::set<std::size_t> round;
  for (const BatchPage& page : AllPages(plan)) {
    EXPECT_EQ(page.pair, TierPairOfPage(seed, 3, index)) << index;
    RandomSource random(seed);
    // Each page has two draws here. Page 2 skips 5, which are two each for pages 0 and 1 and its
    // own first, and plans with the sixth.
    random.Skip(2 * index + 1);
    const PuzzlePlan expected = pairs.Drawing(page.pair).Plan(512, 512, random);
    EXPECT_EQ(page.plan.layout, expected.layout);
    EXPECT_EQ(page.plan.oddIndex, expected.oddIndex) << index;
    round.insert(page.pair);
    // The index is raised here, after its uses above, so it now counts the pages seen. Every third
    // page closes a round that must have shown all three pairs; page 40 opens a round that is not
    // checked.
    if (++index % 3 == 0) {
      EXPECT_EQ(round.size(), 3u) << "the round up to page " << index;
      round.clear();
    }
  }
  // A page is the same in a batch of another count.
  options.count = 8;
  // The last page of 8 must equal the page of the same index among 40, so neither its pair nor its
  // draw may depend on the count.
  const BatchPage seventh = PlanBatch(options, seed, Start(), pairs).Page(7);
  EXPECT_EQ(seventh.pair, plan.Page(7).pair);
  EXPECT_EQ(seventh.plan.oddIndex, plan.Page(7).plan.oddIndex);
  // Half-width I/1 lays out narrower cells than the kana and kanji.
  RandomSource random(seed);
  // Only layouts are compared, so it does not matter which call draws from random first.
  EXPECT_NE(pairs.Drawing(1).Plan(512, 512, random).layout, pairs.Drawing(0).Plan(512, 512, random).layout);
}

}  // namespace
}  // namespace kestrune
