/*
 * Computes the rectangles of a worksheet from the sheet's size and the page's shape, without
 * drawing anything. Both kinds of sheet start from the area inside the margins and put the heading
 * at its top; a puzzle sheet then gives the rest to one picture below the name line, while an
 * answer sheet divides it into a grid of slots. FitInto scales the page for both, and
 * OddCellCircle carries the answer's mark from page pixels to the scaled picture.
 */
#include "sheet_layout.h"

#include <algorithm>

#include "puzzle/answer_mark.h"

namespace kestrune::sheet_layout {

namespace {

constexpr double Millimetres(double mm) { return mm * kPointsPerMillimetre; }

// 8 mm at the sides is clear of a home printer's unprintable edge and leaves
// room for a 1024-pixel page to print its 16-pixel glyphs at least 3 mm
// high on A4.
constexpr double kSideMargin = Millimetres(8);
constexpr double kTopMargin = Millimetres(12);
constexpr double kBottomMargin = Millimetres(12);
constexpr double kHeadingHeight = Millimetres(10);
constexpr double kNameLineHeight = Millimetres(10);
constexpr double kGapBelowHeading = Millimetres(6);
constexpr double kAnswerColumnGap = Millimetres(8);
constexpr double kAnswerRowGap = Millimetres(4);
constexpr double kLabelGap = Millimetres(3);
// The least width a label gets; a picture narrower than its area leaves the label more.
constexpr double kLabelWidth = Millimetres(28);

QRectF Content(QSizeF sheet) {
  return {kSideMargin, kTopMargin, sheet.width() - 2 * kSideMargin, sheet.height() - kTopMargin - kBottomMargin};
}

}  // namespace

QRectF Heading(QSizeF sheet) {
  const QRectF content = Content(sheet);
  return {content.left(), content.top(), content.width(), kHeadingHeight};
}

// The smaller of the two scales lets the whole page fit: a 1000 × 1000 page in a 500 × 700 area is
// scaled by 0.5 and placed 100 below the top. An empty page would divide by zero, so it gets an
// invalid size at the centre.
QRectF FitInto(const QRectF& area, QSize page) {
  if (page.isEmpty()) return {area.center(), QSizeF()};
  const double scale = std::min(area.width() / page.width(), area.height() / page.height());
  const QSizeF size(page.width() * scale, page.height() * scale);
  return {area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2,
          size.width(), size.height()};
}

PuzzleSheet LayOutPuzzleSheet(QSizeF sheet, QSize page) {
  const QRectF content = Content(sheet);
  PuzzleSheet layout;
  layout.heading = Heading(sheet);
  layout.nameLine = {content.left(), layout.heading.bottom(), content.width(), kNameLineHeight};
  const double top = layout.nameLine.bottom() + kGapBelowHeading;
  layout.picture = FitInto({content.left(), top, content.width(), content.bottom() - top}, page);
  return layout;
}

AnswerSlot LayOutAnswerSlot(QSizeF sheet, int slot, QSize page) {
  const QRectF content = Content(sheet);
  const double top = Heading(sheet).bottom() + kGapBelowHeading;
  const double slotWidth = (content.width() - (kAnswerColumns - 1) * kAnswerColumnGap) / kAnswerColumns;
  const double slotHeight = (content.bottom() - top - (kAnswerRows - 1) * kAnswerRowGap) / kAnswerRows;
  // Slots fill row by row: slot 5 is row 2, column 1, both from 0.
  const int row = slot / kAnswerColumns;
  const int column = slot % kAnswerColumns;
  const double left = content.left() + column * (slotWidth + kAnswerColumnGap);
  const double slotTop = top + row * (slotHeight + kAnswerRowGap);
  const QRectF area(left, slotTop, slotWidth - kLabelGap - kLabelWidth, slotHeight);
  const QRectF fitted = FitInto(area, page);
  AnswerSlot layout;
  // FitInto centres the picture, so it is moved back to the slot's top left; the label then starts
  // level with it and right beside it, and runs to the slot's right edge.
  layout.picture = fitted.translated(area.topLeft() - fitted.topLeft());
  const double labelLeft = layout.picture.right() + kLabelGap;
  layout.label = {labelLeft, slotTop, left + slotWidth - labelLeft, slotHeight};
  return layout;
}

// Adding kAnswersPerSheet - 1 rounds the division up: 8 puzzles need one answer sheet, 9 need two,
// so 11 sheets in all.
int SheetCount(int puzzles, bool answers) {
  return puzzles + (answers ? (puzzles + kAnswersPerSheet - 1) / kAnswersPerSheet : 0);
}

std::optional<QRectF> OddCellCircle(const QRectF& picture, std::int32_t pageWidth, const PuzzlePlan& plan,
                                    double minimumRadius) {
  // The answer page's circle, scaled to the picture, never too small to see.
  const std::optional<QRectF> onPage = AnswerMarkCircle(plan);
  if (!onPage) return std::nullopt;
  // The width alone gives the scale, which holds for both directions only while `picture` keeps
  // the page's shape. A picture 200 points wide of a 1000-pixel page scales by 0.2, so a circle 60
  // pixels wide gets radius 6, or `minimumRadius` if that is larger.
  const double scale = picture.width() / pageWidth;
  const QPointF centre = picture.topLeft() + onPage->center() * scale;
  const double radius = std::max(minimumRadius, onPage->width() / 2 * scale);
  return QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
}

}  // namespace kestrune::sheet_layout
