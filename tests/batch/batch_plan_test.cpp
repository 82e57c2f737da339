#include "batch/batch_plan.h"

#include <gtest/gtest.h>

#include <set>

#include "puzzle/output_path.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_font.h"

namespace kestrune {
namespace {

QDateTime Start() { return {QDate(2026, 3, 3), QTime(9, 5, 7)}; }

BatchPlan PlanOf(std::int32_t count, std::uint32_t seed, PuzzleTexts texts = {"ぬ", "め"},
                 std::int32_t size = 512, bool writePages = true) {
  BatchOptions options;
  options.count = count;
  options.size = size;
  options.texts = std::move(texts);
  options.outDirectory = "out";
  options.writePages = writePages;
  return PlanBatch(options, seed, Start(), PageDrawing(options.texts, PageFont(96)));
}

TEST(BatchPlan, OnePageHasTheWindowsName) {
  EXPECT_EQ(BatchPagePath("out", Start(), 0, 1), MakeOutputPath("out", Start()));
  EXPECT_EQ(BatchPagePath("", Start(), 0, 1), "kestrune0303090507.jpg");
}

TEST(BatchPlan, SeveralPagesGetDistinctCountedNames) {
  const struct {
    std::int32_t index;
    std::int32_t count;
    const char* path;
  } cases[] = {
      {0, 2, "out/kestrune0303090507-0001.jpg"},
      {11, 12, "out/kestrune0303090507-0012.jpg"},
      {9998, 9999, "out/kestrune0303090507-9999.jpg"},
      {0, 10000, "out/kestrune0303090507-00001.jpg"},
      {9999, 10000, "out/kestrune0303090507-10000.jpg"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(BatchPagePath("out", Start(), row.index, row.count), row.path) << row.index;
  }

  const BatchPlan plan = PlanOf(300, 1);
  std::set<QString> paths;
  for (const BatchPage& page : plan.pages) paths.insert(page.path);
  EXPECT_EQ(paths.size(), plan.pages.size());
}

TEST(BatchPlan, PagesTakeOneDrawEachInPageOrder) {
  const std::uint32_t seed = 4000000000u;
  const BatchPlan plan = PlanOf(5, seed);
  ASSERT_EQ(plan.pages.size(), 5u);
  const auto cells = static_cast<std::uint32_t>(plan.pages[0].plan.layout.CellCount());
  ASSERT_GT(cells, 0u);

  RandomSource first(seed);
  EXPECT_EQ(plan.pages[0].plan.oddIndex, first.Draw(cells));

  RandomSource sequence(seed);
  for (const BatchPage& page : plan.pages) {
    EXPECT_EQ(page.plan.oddIndex, sequence.Draw(cells));
    EXPECT_EQ(page.plan.layout, plan.pages[0].plan.layout);
  }
  EXPECT_EQ(plan.seed, seed);
}

TEST(BatchPlan, PagesThatAreNotWrittenHaveNoPathButTheSameCells) {
  const BatchPlan written = PlanOf(4, 21);
  const BatchPlan unwritten = PlanOf(4, 21, {"ぬ", "め"}, 512, false);
  ASSERT_EQ(unwritten.pages.size(), written.pages.size());
  for (std::size_t i = 0; i < written.pages.size(); ++i) {
    EXPECT_FALSE(written.pages[i].path.isEmpty());
    EXPECT_TRUE(unwritten.pages[i].path.isEmpty());
    EXPECT_EQ(unwritten.pages[i].plan.oddIndex, written.pages[i].plan.oddIndex);
    EXPECT_EQ(unwritten.pages[i].plan.layout, written.pages[i].plan.layout);
  }
}

TEST(BatchPlan, AGridWithoutCellsStillPlansEveryPage) {
  const BatchPlan plan = PlanOf(2, 9, {QString(100, u'W'), "x"});
  ASSERT_EQ(plan.pages.size(), 2u);
  for (const BatchPage& page : plan.pages) {
    EXPECT_EQ(page.plan.layout.CellCount(), 0);
    EXPECT_EQ(page.plan.oddIndex, 0u);
  }
}

TEST(BatchPlan, WithATierEachPageDrawsItsPairAndThenItsOddCell) {
  const QFont font = PageFont(96);
  const std::vector<LookAlikePair> tier{{U'ば', U'ぱ', 5}, {U'I', U'1', 6}, {U'大', U'太', 3}};
  const PagePairs pairs(tier, font);
  BatchOptions options;
  options.count = 40;
  const std::uint32_t seed = 2718281828u;
  const BatchPlan plan = PlanBatch(options, seed, Start(), pairs);
  ASSERT_EQ(plan.pages.size(), 40u);
  RandomSource random(seed);
  std::set<std::size_t> shown;
  for (const BatchPage& page : plan.pages) {
    EXPECT_EQ(page.pair, random.Draw(3));
    const PuzzlePlan expected = pairs.Drawing(page.pair).Plan(512, 512, random);
    EXPECT_EQ(page.plan.layout, expected.layout);
    EXPECT_EQ(page.plan.oddIndex, expected.oddIndex);
    shown.insert(page.pair);
  }
  // Page i's draws start 2i draws after the seed.
  RandomSource jumped(seed);
  for (int draw = 0; draw < 2 * 7; ++draw) jumped.Draw(1);
  EXPECT_EQ(plan.pages[7].pair, jumped.Draw(3));
  EXPECT_EQ(plan.pages[7].plan.oddIndex,
            jumped.Draw(static_cast<std::uint32_t>(plan.pages[7].plan.layout.CellCount())));
  EXPECT_EQ(shown.size(), 3u);
  // Half-width I/1 lays out narrower cells than the kana and kanji.
  EXPECT_NE(pairs.Drawing(1).Plan(512, 512, random).layout, pairs.Drawing(0).Plan(512, 512, random).layout);
}

}  // namespace
}  // namespace kestrune
