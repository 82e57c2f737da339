/*
 * Types extreme base and odd texts into the form, presses Generate, and checks both the page in
 * the window and the JPEG it saved. The test then works out the grid again from the same two
 * texts, cuts the page along it and counts the cells holding ink. That count, compared with the
 * outcome set for the case, shows which of the two texts was drawn.
 */
#include <ostream>
#include <string>

#include "fault_paths.h"
#include "mainform1/form_fixture.h"
#include "puzzle/grid_layout.h"
#include "puzzle/page_font.h"
#include "support/images.h"

namespace kestrune {
namespace {

// Cut into its grid cells, how much of a page holds ink.
struct CellInk {
  int cells = 0;
  int inked = 0;
  bool inkedCellsAlike = true;
};

// Blank cells count in `cells` but are left out of the comparison. The first inked cell becomes
// the reference for the later ones, so `inkedCellsAlike` stays true when one cell or none is
// inked.
CellInk InkOfCells(const QImage& page, const GridLayout& layout) {
  CellInk ink;
  QImage firstInked;
  for (int row = 0; row < layout.rowCount; ++row) {
    for (int column = 0; column < layout.columnCount; ++column) {
      const CellOrigin origin = layout.Origin(row, column);
      const QImage cell = page.copy(origin.x, origin.y, layout.cellWidth, layout.rowHeight);
      ++ink.cells;
      if (test::IsAllWhite(cell)) continue;
      ++ink.inked;
      if (firstInked.isNull()) firstInked = cell;
      ink.inkedCellsAlike = ink.inkedCellsAlike && cell == firstInked;
    }
  }
  return ink;
}

enum class Outcome { WhitePage, OnlyTheOddCellInked, OnlyTheOddCellBlank };

struct TextCase {
  const char* name;
  QString base;
  QString odd;
  Outcome outcome;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `TextCase`.
void PrintTo(const TextCase& text, std::ostream* out) { *out << text.name; }

class CustomTextFaultsTest : public FormTest, public testing::WithParamInterface<TextCase> {};

// Whatever is typed, Generate completes, saves the page and draws what the
// measured texts leave room for. (An empty pair: BlankPageTest.)
TEST_P(CustomTextFaultsTest, GenerateSavesThePageTheTextsLeaveRoomFor) {
  const TextCase& text = GetParam();
  TypeOutputDirectory();
  Click(form.RadioButton5);
  form.Edit2->setText(text.base);
  form.Edit3->setText(text.odd);
  Generate();
  ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
  ASSERT_EQ(Page().size(), QSize(512, 512));
  const QStringList saved = SavedPages(outputDir.path());
  ASSERT_EQ(saved.size(), 1);
  const QImage decoded(outputDir.filePath(saved[0]), "JPEG");
  EXPECT_EQ(decoded.size(), QSize(512, 512));

  const QFont font = PageFont(form.logicalDpiY());
  const GridLayout layout = ComputeGridLayout(MeasureText(font, text.base, &form.mainscreen->Picture()),
                                              MeasureText(font, text.odd, &form.mainscreen->Picture()), 512, 512);
  const CellInk ink = InkOfCells(Page(), layout);
  switch (text.outcome) {
    case Outcome::WhitePage:
      EXPECT_TRUE(test::IsAllWhite(Page()));
      // A JPEG may decode to a greyscale image, so it is brought to one known format first.
      EXPECT_TRUE(test::IsAllWhite(decoded.convertToFormat(QImage::Format_RGB32)));
      break;
    case Outcome::OnlyTheOddCellInked:
      EXPECT_GT(ink.cells, 1);
      EXPECT_EQ(ink.inked, 1);
      break;
    case Outcome::OnlyTheOddCellBlank:
      // With a single cell the next check would hold for a wholly blank page: 0 inked equals 1 -
      // 1.
      EXPECT_GT(ink.cells, 1);
      EXPECT_EQ(ink.inked, ink.cells - 1);
      EXPECT_TRUE(ink.inkedCellsAlike);
      break;
  }
}

// Each `name` becomes part of a test's name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, CustomTextFaultsTest,
                         testing::Values(TextCase{"HugeBaseText", QString(10000, u'ぬ'), "め", Outcome::WhitePage},
                                         TextCase{"HugeOddText", "ぬ", QString(10000, u'め'), Outcome::WhitePage},
                                         TextCase{"EmptyBaseText", "", "め", Outcome::OnlyTheOddCellInked},
                                         TextCase{"EmptyOddText", "ぬ", "", Outcome::OnlyTheOddCellBlank}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace kestrune
