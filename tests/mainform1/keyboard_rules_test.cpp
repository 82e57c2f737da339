/*
 * Checks where the focus goes and what gets pressed when the window is used by keyboard alone. Tab
 * moves between tab stops, with one stop for each set of radio buttons, and arrows move among
 * controls that share a parent, checking the radio buttons they land on. Enter and Space generate
 * a page only from the Generate button. The cases are tables of control names, which the fixture's
 * Control and FocusName turn into widgets and back, and the window must be active before a key is
 * sent.
 */
#include <QSignalSpy>
#include <ostream>
#include <string>

#include "form_fixture.h"

namespace kestrune {
namespace {

using KeyboardTest = FormTest;

// The words become part of test names, so they hold letters only. Return and Enter are separate
// keys in Qt, the second being the one on the keypad.
std::string KeyName(Qt::Key key) {
  switch (key) {
    case Qt::Key_Up:
      return "Up";
    case Qt::Key_Down:
      return "Down";
    case Qt::Key_Left:
      return "Left";
    case Qt::Key_Right:
      return "Right";
    case Qt::Key_Return:
      return "Return";
    case Qt::Key_Enter:
      return "Enter";
    case Qt::Key_Space:
      return "Space";
    default:
      return "Key";
  }
}

TEST_F(KeyboardTest, FirstActivationFocusesTheOutputDirectory) {
  ShowActive();
  EXPECT_EQ(QApplication::focusWidget(), form.Edit1);
}

// Which radio button is checked decides where its set appears in the tab order, so each case
// carries its own list of stops.
struct TabCase {
  const char* checkedGlyphButton;
  int sizeItem;
  std::vector<QString> stops;  // from Edit1 on, in tab order
};

void PrintTo(const TabCase& tabCase, std::ostream* out) { *out << tabCase.checkedGlyphButton; }

class TabOrderTest : public FormTest, public testing::WithParamInterface<TabCase> {};

TEST_P(TabOrderTest, TabAndShiftTabVisitTheTabStopsInOrderAndWrap) {
  const TabCase& tabCase = GetParam();
  // The checked button is the one Tab stops at. With RadioButton1 checked the stop comes before
  // Button1, with RadioButton4 after it.
  qobject_cast<QRadioButton*>(Control(tabCase.checkedGlyphButton))->setChecked(true);
  form.RadioGroup2->SetItemIndex(tabCase.sizeItem);
  ShowActive();
  ASSERT_EQ(FocusName(), "Edit1");

  std::vector<QString> forward;
  // Takes as many steps as there are stops, so the last one has to wrap. In the first case six
  // Tabs from Edit1 visit RadioButton1, Button1, Edit2, Edit3, Size0 and Edit1 again.
  for (std::size_t step = 0; step < tabCase.stops.size(); ++step) {
    Press(Qt::Key_Tab);
    forward.push_back(FocusName());
  }
  // The start is not visited until the end, so the expected path is the list with its first stop
  // moved to the back.
  std::vector<QString> expectedForward(tabCase.stops.begin() + 1, tabCase.stops.end());
  expectedForward.push_back("Edit1");
  EXPECT_EQ(forward, expectedForward);

  // The forward round ended on Edit1, so this one starts there too. Its first step wraps to the
  // last stop, which makes the expected path simply the list reversed.
  std::vector<QString> backward;
  for (std::size_t step = 0; step < tabCase.stops.size(); ++step) {
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    backward.push_back(FocusName());
  }
  std::vector<QString> expectedBackward(tabCase.stops.rbegin(), tabCase.stops.rend());
  EXPECT_EQ(backward, expectedBackward);
}

INSTANTIATE_TEST_SUITE_P(
    CheckedButtons, TabOrderTest,
    testing::Values(TabCase{"RadioButton1", 0, {"Edit1", "RadioButton1", "Button1", "Edit2", "Edit3", "Size0"}},
                    TabCase{"RadioButton3", 1, {"Edit1", "RadioButton3", "Button1", "Edit2", "Edit3", "Size1"}},
                    TabCase{"RadioButton4", 0, {"Edit1", "Button1", "RadioButton4", "Edit2", "Edit3", "Size0"}},
                    TabCase{"RadioButton5", 2, {"Edit1", "Button1", "Edit2", "Edit3", "RadioButton5", "Size2"}}),
    [](const auto& test) { return std::string(test.param.checkedGlyphButton); });

struct ArrowCase {
  const char* start;  // clicked first, which checks and focuses it
  Qt::Key key;
  std::vector<QString> path;
};

void PrintTo(const ArrowCase& arrow, std::ostream* out) { *out << arrow.start << " " << KeyName(arrow.key); }

class ArrowTest : public FormTest, public testing::WithParamInterface<ArrowCase> {};

// Radio buttons, the Generate button, the scroll box and the group frames all take part in one
// round, not just the radio buttons.
TEST_P(ArrowTest, MovesAmongControlsOfOneParentInTabOrderCheckingRadioButtons) {
  ShowActive();
  Click(Control(GetParam().start));
  ASSERT_EQ(QApplication::focusWidget(), Control(GetParam().start));
  for (const QString& next : GetParam().path) {
    Press(GetParam().key);
    // Stops at the first wrong step, since each later key starts from where the one before it
    // landed.
    ASSERT_EQ(FocusName(), next);
    // The cast gives null for controls such as Button1 and ScrollBox1, for which only the focus is
    // checked.
    if (auto* radio = qobject_cast<QRadioButton*>(Control(next))) {
      EXPECT_TRUE(radio->isChecked());
    }
  }
}

// The size items have a parent of their own, so arrows wrap among them: Down from Size2 gives
// Size0. On the form itself Down from RadioGroup2 wraps to Edit1.
INSTANTIATE_TEST_SUITE_P(
    Paths, ArrowTest,
    testing::Values(ArrowCase{"RadioButton3", Qt::Key_Down, {"Button1", "ScrollBox1", "RadioButton4"}},
                    ArrowCase{"RadioButton4", Qt::Key_Up, {"ScrollBox1", "Button1", "RadioButton3"}},
                    ArrowCase{"RadioButton1", Qt::Key_Right, {"RadioButton2", "RadioButton3", "Button1"}},
                    ArrowCase{"RadioButton1", Qt::Key_Left, {"RadioGroup1", "Edit1"}},
                    ArrowCase{"RadioButton5", Qt::Key_Down, {"RadioGroup2", "Edit1"}},
                    ArrowCase{"Size2", Qt::Key_Down, {"Size0", "Size1"}}, ArrowCase{"Size0", Qt::Key_Up, {"Size2"}}),
    [](const auto& test) { return test.param.start + KeyName(test.param.key) + std::to_string(test.index); });

TEST_F(KeyboardTest, ARadioButtonReachedByAnArrowChoosesItsPair) {
  ShowActive();
  Click(form.RadioButton3);
  // Three steps down from RadioButton3 pass Button1 and ScrollBox1 and end on RadioButton4.
  for (int step = 0; step < 3; ++step) Press(Qt::Key_Down);
  ASSERT_EQ(QApplication::focusWidget(), form.RadioButton4);
  EXPECT_EQ(form.Edit2->text(), QString("露"));
  EXPECT_EQ(form.Edit3->text(), QString("霧"));
  Press(Qt::Key_Down);  // onto a text field, then arrows stay there
  Press(Qt::Key_Down);
  Press(Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), form.Edit2);
}

TEST_F(KeyboardTest, ArrowsInsideATextFieldMoveTheCursorNotTheFocus) {
  ShowActive();
  form.Edit1->setText("abc");
  // Starts between two characters, so Left has somewhere to go: the cursor must end at 0 with the
  // focus still in the field.
  form.Edit1->setCursorPosition(1);
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left}) {
    Press(key);
    EXPECT_EQ(QApplication::focusWidget(), form.Edit1);
  }
  EXPECT_EQ(form.Edit1->cursorPosition(), 0);
}

// The last field is the number of clicks expected on Button1 and also the number of pages expected
// on disk, so it is 0 or 1.
struct PressCase {
  const char* focus;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  int generates;
};

void PrintTo(const PressCase& press, std::ostream* out) {
  *out << press.focus << " " << KeyName(press.key) << " modifiers " << press.modifiers.toInt();
}

class PressTest : public FormTest, public testing::WithParamInterface<PressCase> {};

TEST_P(PressTest, EnterAndSpacePressGenerateOnlyWhileItHasTheFocus) {
  // Gives any page a known place to land, even in cases that expect none, so an unwanted one would
  // be counted.
  TypeOutputDirectory();
  ShowActive();
  Control(GetParam().focus)->setFocus();
  // A key goes to the focused widget. If the focus had not moved, a case expecting 0 could pass
  // without testing its control.
  ASSERT_EQ(QApplication::focusWidget(), Control(GetParam().focus));
  QSignalSpy pressed(form.Button1, &QPushButton::clicked);
  Press(GetParam().key, GetParam().modifiers);
  EXPECT_EQ(pressed.count(), GetParam().generates);
  // Counts files as well as clicks, so a page generated without a click of the button would also
  // be noticed.
  EXPECT_EQ(static_cast<int>(SavedPages(outputDir.path()).size()), GetParam().generates);
}

// The keypad's Enter arrives with KeypadModifier set, which must not block it the way Shift,
// Control and Alt block Return.
INSTANTIATE_TEST_SUITE_P(Keys, PressTest,
                         testing::Values(PressCase{"Button1", Qt::Key_Return, Qt::NoModifier, 1},
                                         PressCase{"Button1", Qt::Key_Enter, Qt::KeypadModifier, 1},
                                         PressCase{"Button1", Qt::Key_Space, Qt::NoModifier, 1},
                                         PressCase{"Button1", Qt::Key_Return, Qt::ShiftModifier, 0},
                                         PressCase{"Button1", Qt::Key_Return, Qt::ControlModifier, 0},
                                         PressCase{"Button1", Qt::Key_Return, Qt::AltModifier, 0},
                                         PressCase{"Edit1", Qt::Key_Return, Qt::NoModifier, 0},
                                         PressCase{"Edit3", Qt::Key_Enter, Qt::KeypadModifier, 0},
                                         PressCase{"RadioButton1", Qt::Key_Return, Qt::NoModifier, 0},
                                         PressCase{"RadioButton1", Qt::Key_Space, Qt::NoModifier, 0},
                                         PressCase{"Size0", Qt::Key_Return, Qt::NoModifier, 0},
                                         PressCase{"ScrollBox1", Qt::Key_Space, Qt::NoModifier, 0}),
                         [](const auto& test) {
                           // The modifiers are not part of the name, so the index keeps names
                           // unique: Return on Button1 occurs four times, as Button1Return0, 3, 4
                           // and 5.
                           return test.param.focus + KeyName(test.param.key) + std::to_string(test.index);
                         });

}  // namespace
}  // namespace kestrune
