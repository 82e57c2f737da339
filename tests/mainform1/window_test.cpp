#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <cmath>
#include <cstring>
#include <vector>

#include "form_fixture.h"
#include "mainform1/picture_button.h"

namespace kestrune {
namespace {

// The window as laid out for a font whose text is 12 pixels high.
struct Placed {
  const char* name;
  int left, top, width, height;
  const char* caption;
};

constexpr Placed kPlacedControls[] = {
    {"SpeedButton1", 320, 24, 23, 22, ""},
    {"Label1", 8, 8, 85, 12, "Output Directory"},
    {"Edit1", 8, 24, 313, 20, nullptr},
    {"RadioGroup1", 8, 56, 145, 129, "Griph"},
    {"RadioButton1", 24, 72, 89, 17, "ぬ / め"},
    {"RadioButton2", 24, 88, 89, 17, ": / ;"},
    {"RadioButton3", 24, 104, 89, 17, "I / 1"},
    {"Button1", 352, 160, 75, 25, "Generate"},
    {"ScrollBox1", 8, 192, 417, 161, nullptr},
    {"RadioButton4", 24, 120, 105, 17, "露 / 霧"},
    {"Edit2", 48, 160, 33, 20, nullptr},
    {"Edit3", 88, 160, 33, 20, nullptr},
    {"RadioButton5", 24, 136, 113, 17, "custom setting"},
    {"RadioGroup2", 160, 56, 113, 73, "Size"},
};

class WindowTest : public FormTest {
 protected:
  // The window font's measured text height decides the scale, whatever font it is.
  int Measured() const { return QFontMetrics(form.font()).height(); }
  int Scale(int value) const { return static_cast<int>(std::lround(value * Measured() / 12.0)); }
  QRect Scaled(const Placed& control) const {
    const int left = Scale(control.left);
    const int top = Scale(control.top);
    return {left, top, Scale(control.left + control.width) - left, Scale(control.top + control.height) - top};
  }
  // Where the control lies: a text field is as tall as its font makes it, the
  // 12-pixel text's frame around the measured text.
  QRect Box(const Placed& control) const {
    QRect box = Scaled(control);
    if (qobject_cast<QLineEdit*>(form.findChild<QWidget*>(control.name))) box.setHeight(20 - 12 + Measured());
    return box;
  }
};

TEST_F(WindowTest, IsAFixedDialogWithOnlyACloseButtonAtItsStoredPlace) {
  EXPECT_EQ(form.windowTitle(), QString("Kestrune for PSP/JPEG - Ver1.0"));
  const QSize client(Scale(435), Scale(363));
  EXPECT_EQ(form.size(), client);
  EXPECT_EQ(form.minimumSize(), client);
  EXPECT_EQ(form.maximumSize(), client);
  EXPECT_EQ(form.pos(), QPoint(192, 114));

  const Qt::WindowFlags flags = form.windowFlags();
  // The program's main window, framed as a dialog by the hints below.
  EXPECT_EQ(form.windowType(), Qt::Window);
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));

  EXPECT_EQ(form.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
  EXPECT_TRUE(form.autoFillBackground());
}

TEST_F(WindowTest, UsesTheSubstituteWindowFontAtTwelvePixelsPerNinetySixDpi) {
  EXPECT_EQ(form.font().family(), QString("IPAPGothic"));
  EXPECT_EQ(form.font().pixelSize(), static_cast<int>(std::lround(12 * form.logicalDpiY() / 96.0)));
  // IPA P Gothic's text is 13 pixels high at 12 px: the window grows by 13/12.
  EXPECT_EQ(Measured(), 13);
  EXPECT_EQ(form.size(), QSize(471, 393));
}

TEST_F(WindowTest, EveryControlSitsAtItsScaledPlaceWithItsCaption) {
  for (const Placed& placed : kPlacedControls) {
    SCOPED_TRACE(placed.name);
    auto* control = form.findChild<QWidget*>(placed.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget(), &form);
    const QRect expected = Box(placed);
    if (auto* label = qobject_cast<QLabel*>(control)) {
      // A label is never narrower than its text.
      EXPECT_EQ(control->pos(), expected.topLeft());
      EXPECT_EQ(control->height(), expected.height());
      EXPECT_EQ(control->width(), std::max(expected.width(), label->sizeHint().width()));
      EXPECT_GE(control->width(), label->fontMetrics().horizontalAdvance(label->text()));
    } else {
      EXPECT_EQ(control->geometry(), expected);
    }
    EXPECT_EQ(control->font(), form.font());
    if (!placed.caption) continue;
    const QString caption = QString::fromUtf8(placed.caption);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
      EXPECT_EQ(button->text(), caption);
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
      EXPECT_EQ(group->title(), caption);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
      EXPECT_EQ(label->text(), caption);
    } else {
      ADD_FAILURE() << "a caption for a control without one";
    }
  }
}

// How a control shows that a press of the mouse reached it.
enum class Takes { Check, Press, Focus };

struct MouseCase {
  const char* name;
  Takes takes;
};

constexpr MouseCase kMouseControls[] = {
    {"SpeedButton1", Takes::Press}, {"Edit1", Takes::Focus},        {"RadioButton1", Takes::Check},
    {"RadioButton2", Takes::Check}, {"RadioButton3", Takes::Check}, {"Button1", Takes::Press},
    {"RadioButton4", Takes::Check}, {"Edit2", Takes::Focus},        {"Edit3", Takes::Focus},
    {"RadioButton5", Takes::Check},
};

// The corners of a box and a point in the right half of its middle, where a
// short caption leaves nothing drawn.
std::vector<QPoint> PointsOf(const QRect& box) {
  return {box.topLeft(),
          box.topRight(),
          box.bottomLeft(),
          box.bottomRight(),
          {box.left() + box.width() * 7 / 8, box.center().y()}};
}

class MouseBoxTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ShowActive();
    TypeOutputDirectory();
  }

  // A point of a control's box that a control made after it covers belongs
  // to that later control.
  bool CoveredByALaterControl(const char* name, QPoint point) const {
    bool later = false;
    for (const Placed& placed : kPlacedControls) {
      if (later && Box(placed).contains(point)) return true;
      later = later || std::strcmp(placed.name, name) == 0;
    }
    return false;
  }

  // Presses the mouse at a point of the window, where a user would: through
  // the window, which hands the press to the control on top there. Says
  // whether `control` took it.
  bool TakesPressAt(QWidget* control, Takes takes, QPoint point) {
    auto* button = qobject_cast<QAbstractButton*>(control);
    switch (takes) {
      case Takes::Check: {
        // Another button of the same set is checked first.
        const auto siblings = control->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
        siblings.at(siblings.front() == control ? 1 : 0)->setChecked(true);
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
        return button->isChecked();
      }
      case Takes::Press: {
        QTest::mousePress(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
        const bool down = button->isDown();
        // Let go away from the button, so that the press is not a click.
        QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
        return down;
      }
      case Takes::Focus:
        (control == form.Edit1 ? form.Edit2 : form.Edit1)->setFocus();
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
        return control->hasFocus();
    }
    return false;
  }
};

TEST_F(MouseBoxTest, EveryControlTakesTheMouseAllOverItsLayoutBox) {
  for (const MouseCase& mouseCase : kMouseControls) {
    const Placed& placed = *std::find_if(std::begin(kPlacedControls), std::end(kPlacedControls),
                                         [&](const Placed& row) { return std::strcmp(row.name, mouseCase.name) == 0; });
    QWidget* control = Control(mouseCase.name);
    int pointsTried = 0;
    for (const QPoint point : PointsOf(Box(placed))) {
      if (CoveredByALaterControl(placed.name, point)) continue;
      ++pointsTried;
      EXPECT_TRUE(TakesPressAt(control, mouseCase.takes, point))
          << mouseCase.name << " at " << point.x() << "," << point.y();
    }
    EXPECT_GE(pointsTried, 3) << mouseCase.name;
  }
}

TEST_F(MouseBoxTest, EverySizeItemTakesTheMouseAcrossItsWholeRow) {
  for (QRadioButton* item : form.RadioGroup2->Items()) {
    for (const QPoint point : PointsOf(QRect(item->mapTo(&form, QPoint(0, 0)), item->size()))) {
      EXPECT_TRUE(TakesPressAt(item, Takes::Check, point))
          << item->text().toStdString() << " at " << point.x() << "," << point.y();
    }
  }
}

TEST_F(WindowTest, StartsWithTheFirstPairLockedTheSmallestSizeAndABlankLargePreview) {
  EXPECT_TRUE(form.Edit1->text().isEmpty());
  EXPECT_FALSE(form.Edit1->isReadOnly());
  for (QRadioButton* button :
       {form.RadioButton1, form.RadioButton2, form.RadioButton3, form.RadioButton4, form.RadioButton5}) {
    EXPECT_EQ(button->isChecked(), button == form.RadioButton1) << button->text().toStdString();
  }
  EXPECT_EQ(form.Edit2->text(), QString("ぬ"));
  EXPECT_EQ(form.Edit3->text(), QString("め"));
  EXPECT_TRUE(form.Edit2->isReadOnly());
  EXPECT_TRUE(form.Edit3->isReadOnly());
  EXPECT_GE(form.Edit2->maxLength(), 1 << 20);

  ASSERT_EQ(form.RadioGroup1->Items().size(), 0u);
  ASSERT_EQ(form.RadioGroup2->Items().size(), 3u);
  const char* sizes[] = {"512x512", "768x768", "1024x1024"};
  for (int item = 0; item < 3; ++item)
    EXPECT_EQ(form.RadioGroup2->Items()[static_cast<std::size_t>(item)]->text(), QString(sizes[item]));
  EXPECT_EQ(form.RadioGroup2->ItemIndex(), 0);

  EXPECT_EQ(form.pageWidth, 0);
  EXPECT_EQ(form.pageHeight, 0);
  EXPECT_TRUE(form.baseText.isEmpty());
  EXPECT_TRUE(form.oddText.isEmpty());
  ASSERT_EQ(Page().size(), QSize(1024, 1024));
  EXPECT_EQ(form.mainscreen->size(), QSize(1024, 1024));
  EXPECT_EQ(form.mainscreen->pos(), QPoint(0, 0));
  QImage white(1024, 1024, Page().format());
  white.fill(Qt::white);
  EXPECT_EQ(Page(), white);
}

TEST_F(WindowTest, ThePreviewScrollsInsideASunkenFrame) {
  ShowActive();
  auto* scrollBox = qobject_cast<QScrollArea*>(form.findChild<QWidget*>("ScrollBox1"));
  ASSERT_NE(scrollBox, nullptr);
  EXPECT_EQ(scrollBox->widget(), form.mainscreen);
  EXPECT_EQ(scrollBox->frameShadow(), QFrame::Sunken);
  EXPECT_TRUE(scrollBox->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(scrollBox->verticalScrollBar()->isVisible());
  EXPECT_EQ(scrollBox->horizontalScrollBar()->maximum(), 1024 - scrollBox->viewport()->width());
}

TEST_F(WindowTest, TheFolderButtonIsRaisedUnfocusableAndDrawsItsTwoPictures) {
  EXPECT_FALSE(form.SpeedButton1->autoRaise());
  EXPECT_EQ(form.SpeedButton1->focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(form.SpeedButton1->text().isEmpty());
  const QIcon icon = form.SpeedButton1->icon();
  const QImage normal = icon.pixmap(QSize(16, 16), QIcon::Normal).toImage();
  const QImage disabled = icon.pixmap(QSize(16, 16), QIcon::Disabled).toImage();
  ASSERT_EQ(normal.size(), QSize(16, 16));
  ASSERT_EQ(disabled.size(), QSize(16, 16));
  // The olive background is see-through; the top folder is outlined in black
  // and filled yellow, drawn grey over a white relief when disabled.
  EXPECT_EQ(qAlpha(normal.pixel(0, 15)), 0);
  EXPECT_EQ(qAlpha(disabled.pixel(0, 15)), 0);
  EXPECT_EQ(normal.pixel(0, 2), qRgb(0, 0, 0));
  EXPECT_EQ(normal.pixel(1, 2), qRgb(255, 255, 0));
  EXPECT_EQ(disabled.pixel(0, 2), qRgb(128, 128, 128));
  EXPECT_EQ(disabled.pixel(1, 2), qRgb(255, 255, 255));
  EXPECT_NE(normal, disabled);
}

}  // namespace
}  // namespace kestrune
