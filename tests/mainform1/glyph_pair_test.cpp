/*
 * Checks how the choice of a glyph pair fills and locks the two text fields, and how the texts in
 * those fields reach the drawn page. Choosing a built-in pair overwrites the fields and makes them
 * read-only, while the custom setting keeps their texts and opens them for typing. The page tests
 * go on from there: they type texts, press Generate and compare the preview with cells or a blank
 * page made here. Tests that press keys show the window first, because a key goes to whichever
 * control has the focus.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>

#include "form_fixture.h"
#include "puzzle/grid_layout.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_font.h"
#include "puzzle/page_raster.h"

namespace kestrune {
namespace {

using GlyphPairTest = FormTest;

// The ways a user can choose a radio button; every button is tried with each of them.
enum class Reach { Mouse, Space, Arrow };

struct PairCase {
  const char* button;
  const char* base;  // what the fields hold afterwards
  const char* odd;
  bool locked;
  const char* before;  // the control one arrow key before the button
  Qt::Key arrow;
};

// The last two columns depend on the form's tab order: one press of the arrow from the named
// control must land on the button. For example, Down from ScrollBox1 reaches RadioButton4.
constexpr PairCase kPairCases[] = {
    {"RadioButton1", "ぬ", "め", true, "RadioGroup1", Qt::Key_Down},
    {"RadioButton2", ":", ";", true, "RadioButton1", Qt::Key_Down},
    {"RadioButton3", "I", "1", true, "RadioButton2", Qt::Key_Right},
    {"RadioButton4", "露", "霧", true, "ScrollBox1", Qt::Key_Down},
    // The custom setting keeps what the fields hold: here the ": / ;" chosen first.
    {"RadioButton5", ":", ";", false, "RadioGroup2", Qt::Key_Up},
};

std::string ReachName(Reach reach) {
  switch (reach) {
    case Reach::Mouse:
      return "Mouse";
    case Reach::Space:
      return "Space";
    case Reach::Arrow:
      return "Arrow";
  }
  // Reached only by a value that is none of the enumerators.
  return {};
}

// GoogleTest finds PrintTo through the namespace of the argument's type, so these overloads must
// stay beside their types. Without them a failure would print raw bytes.
void PrintTo(const PairCase& pair, std::ostream* out) { *out << pair.button; }
void PrintTo(Reach reach, std::ostream* out) { *out << ReachName(reach); }

class PairChoiceTest : public FormTest, public testing::WithParamInterface<std::tuple<PairCase, Reach>> {};

// Five buttons by three ways of reaching them make fifteen tests, each starting from a different
// choice than the one under test.
TEST_P(PairChoiceTest, FillsAndLocksTheFieldsOrUnlocksThemForTheCustomSetting) {
  const auto& [pair, reach] = GetParam();
  ShowActive();
  // Start from another choice with typed texts, so a built-in pair has to overwrite them.
  if (QString(pair.button) == "RadioButton5") {
    // The custom setting brings no texts of its own, so it starts from a built-in pair whose texts
    // must survive.
    Click(form.RadioButton2);
  } else {
    Click(form.RadioButton5);
    form.Edit2->setText("x");
    form.Edit3->setText("y");
  }
  // Created after the preparing clicks, so it counts only what the tested choice causes.
  const QSignalSpy calls(&form, &TForm1::RadioButton1Clicked);

  auto* button = qobject_cast<QRadioButton*>(Control(pair.button));
  switch (reach) {
    case Reach::Mouse:
      Click(button);
      break;
    case Reach::Space:
      // Focus alone does not check the button; the Space that follows does.
      button->setFocus();
      Press(Qt::Key_Space);
      break;
    case Reach::Arrow:
      Control(pair.before)->setFocus();
      Press(pair.arrow);
      break;
  }

  EXPECT_TRUE(button->isChecked());
  EXPECT_EQ(QApplication::focusWidget(), button);
  // Exactly one call, although two buttons change state: the one that loses its check must not add
  // a second.
  EXPECT_EQ(calls.count(), 1);
  EXPECT_EQ(form.Edit2->text(), QString::fromUtf8(pair.base));
  EXPECT_EQ(form.Edit3->text(), QString::fromUtf8(pair.odd));
  EXPECT_EQ(form.Edit2->isReadOnly(), pair.locked);
  EXPECT_EQ(form.Edit3->isReadOnly(), pair.locked);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PairChoiceTest,
                         testing::Combine(testing::ValuesIn(kPairCases),
                                          testing::Values(Reach::Mouse, Reach::Space, Reach::Arrow)),
                         [](const auto& test) {
                           // Gives names such as RadioButton1Mouse. Test names must be unique and
                           // made of letters, digits and underscores.
                           return std::get<0>(test.param).button + ReachName(std::get<1>(test.param));
                         });

TEST_F(GlyphPairTest, LockedFieldsTakeNoTypingAndNoPaste) {
  ShowActive();
  // The same clipboard text serves both halves: the locked fields must refuse it, and the unlocked
  // one must take it.
  QGuiApplication::clipboard()->setText("Z");
  for (QLineEdit* field : {form.Edit2, form.Edit3}) {
    field->setFocus();
    QTest::keyClicks(field, "ab");
    Press(Qt::Key_V, Qt::ControlModifier);
    Press(Qt::Key_Backspace);
  }
  EXPECT_EQ(form.Edit2->text(), QString("ぬ"));
  EXPECT_EQ(form.Edit3->text(), QString("め"));

  Click(form.RadioButton5);
  form.Edit2->setFocus();
  // Moves the cursor to the end and drops any selection, so that typing adds to ぬ instead of
  // replacing it. Then "ab" and the pasted "Z" make ぬabZ.
  form.Edit2->end(false);
  QTest::keyClicks(form.Edit2, "ab");
  Press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(form.Edit2->text(), QString("ぬabZ"));
}

// No pair is clicked beforehand, so the texts kept here are those the form was built with.
TEST_F(GlyphPairTest, CustomRightAfterStartUnlocksTheFirstPair) {
  Click(form.RadioButton5);
  EXPECT_EQ(form.Edit2->text(), QString("ぬ"));
  EXPECT_EQ(form.Edit3->text(), QString("め"));
  EXPECT_FALSE(form.Edit2->isReadOnly());
  EXPECT_FALSE(form.Edit3->isReadOnly());
}

// While the window is built the handler cannot run: the fields it fills do not
// exist yet when the first button is checked, so running it would crash every
// test. Showing the window and re-checking the checked button do not run it.
TEST_F(GlyphPairTest, TheHandlerRunsNeitherOnShowingNorForTheCheckedButton) {
  const QSignalSpy calls(&form, &TForm1::RadioButton1Clicked);
  ShowActive();
  Click(form.RadioButton1);
  form.RadioButton1->setFocus();
  Press(Qt::Key_Space);
  EXPECT_EQ(calls.count(), 0);

  Click(form.RadioButton2);
  EXPECT_EQ(calls.count(), 1);
  // A text no pair contains: if the handler ran again for the checked button, it would put ":"
  // back.
  form.Edit2->setText("changed");
  Click(form.RadioButton2);
  Press(Qt::Key_Space);
  EXPECT_EQ(calls.count(), 1);
  EXPECT_EQ(form.Edit2->text(), QString("changed"));
}

// One cell of `text` as the page draws it, cut from a page just big enough for it.
QImage SingleCell(const QString& text, const GridLayout& layout, const QFont& font) {
  const int width = layout.cellWidth + 2 * GridLayout::kMargin;
  const int height = layout.rowHeight + 2 * GridLayout::kMargin;
  // Both texts are the same, so it does not matter which cell the plan picks for the odd one.
  const PageDrawing drawing({text, text}, font);
  RandomSource random(1);
  const QImage page = drawing.Compose(width, height, drawing.Plan(width, height, random));
  // Skips the margin and cuts a piece of the same size as the cells cut from the real page, so the
  // images can be compared directly.
  return page.copy(GridLayout::kMargin, GridLayout::kMargin, layout.cellWidth, layout.rowHeight);
}

TEST_F(GlyphPairTest, TypedCustomTextsAreDrawnWithTheOddOneInExactlyOneCell) {
  TypeOutputDirectory();
  Click(form.RadioButton5);
  form.Edit2->setText("O");
  form.Edit3->setText("0");
  Generate();
  ASSERT_TRUE(errors.empty());
  ASSERT_EQ(Page().size(), QSize(512, 512));

  // The layout has to be worked out again with the font the form uses, hence the window's own DPI.
  // Another size would cut the page at the wrong places.
  const QFont font = PageFont(form.logicalDpiY());
  QImage probe(1, 1, kPageFormat);
  const GridLayout layout = ComputeGridLayout(MeasureText(font, "O", &probe), MeasureText(font, "0", &probe), 512, 512);
  // With a single cell, finding one odd cell would say nothing about the base cells around it.
  ASSERT_GT(layout.CellCount(), 1);
  const QImage baseCell = SingleCell("O", layout, font);
  const QImage oddCell = SingleCell("0", layout, font);
  // If the two cells looked alike, the count below could not tell them apart.
  ASSERT_NE(baseCell, oddCell);

  int oddCells = 0;
  for (int row = 0; row < layout.rowCount; ++row) {
    for (int column = 0; column < layout.columnCount; ++column) {
      const CellOrigin origin = layout.Origin(row, column);
      const QImage cell = Page().copy(origin.x, origin.y, layout.cellWidth, layout.rowHeight);
      // Each cell must equal one of the two samples pixel for pixel, so a shifted glyph or ink
      // from a neighbour also fails.
      if (cell == oddCell) {
        ++oddCells;
      } else {
        ASSERT_EQ(cell, baseCell) << "row " << row << ", column " << column;
      }
    }
  }
  EXPECT_EQ(oddCells, 1);
  EXPECT_EQ(SavedPages(outputDir.path()).size(), 1);

  Click(form.RadioButton2);
  EXPECT_EQ(form.Edit2->text(), QString(":"));
  EXPECT_EQ(form.Edit3->text(), QString(";"));
  EXPECT_TRUE(form.Edit2->isReadOnly());
  EXPECT_TRUE(form.Edit3->isReadOnly());
}

struct BlankCase {
  const char* name;
  QString base;
  QString odd;
};

void PrintTo(const BlankCase& blank, std::ostream* out) { *out << blank.name; }

class BlankPageTest : public FormTest, public testing::WithParamInterface<BlankCase> {};

// A text wider than the page leaves no room for a cell; an empty pair measures
// the font's cell height, so its cells are drawn empty. Both pages stay white
// and are still saved.
TEST_P(BlankPageTest, CustomTextsThatDrawNothingStillGiveASavedWhitePage) {
  TypeOutputDirectory();
  Click(form.RadioButton5);
  form.Edit2->setText(GetParam().base);
  form.Edit3->setText(GetParam().odd);
  Generate();
  EXPECT_TRUE(errors.empty());
  // Made in the page's own format, because images of different formats do not compare equal.
  QImage white(512, 512, Page().format());
  white.fill(Qt::white);
  EXPECT_EQ(Page(), white);
  EXPECT_EQ(SavedPages(outputDir.path()).size(), 1);
}

// A hundred W would fit into 512 pixels only if each were about 5 pixels wide or less.
INSTANTIATE_TEST_SUITE_P(Texts, BlankPageTest,
                         testing::Values(BlankCase{"TooWide", QString(100, u'W'), "x"}, BlankCase{"EmptyPair", "", ""}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace kestrune
