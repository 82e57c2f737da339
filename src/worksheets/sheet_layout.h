#pragma once

#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <cstdint>
#include <optional>

#include "puzzle/puzzle_plan.h"

// Where things go on a worksheet, in points (1/72 inch) from the sheet's
// top-left corner, for a portrait sheet of the given size and pages of any
// shape (`page`, in pixels).
namespace kestrune::sheet_layout {

inline constexpr double kPointsPerMillimetre = 72.0 / 25.4;

// Every sheet starts with a heading: the title on the left, the puzzle's
// number (or "Answers") on the right.
QRectF Heading(QSizeF sheet);

struct PuzzleSheet {
  QRectF heading;
  QRectF nameLine;  // where the pupil writes a name and the time taken
  QRectF picture;   // the page in its own shape, as large as the sheet allows, centred
};

PuzzleSheet LayOutPuzzleSheet(QSizeF sheet, QSize page);

// Answer sheets hold their puzzles in a grid, in reading order.
inline constexpr int kAnswerColumns = 2;
inline constexpr int kAnswerRows = 4;
inline constexpr int kAnswersPerSheet = kAnswerColumns * kAnswerRows;

struct AnswerSlot {
  QRectF picture;  // the page in its own shape, small, at the slot's top left
  QRectF label;    // beside it: its number, pair, row and column
};

// Slot `slot` (0 .. kAnswersPerSheet - 1) of an answer sheet.
AnswerSlot LayOutAnswerSlot(QSizeF sheet, int slot, QSize page);

// The largest rectangle of `page`'s shape inside `area`, centred in it.
QRectF FitInto(const QRectF& area, QSize page);

// Sheets for `puzzles` puzzles: one each, then the answer sheets if wanted.
int SheetCount(int puzzles, bool answers);

// The square the circle around the odd cell of `plan` is drawn in, when a
// page `pageWidth` pixels wide fills `picture`: centred on the cell and large
// enough to enclose it, but never smaller than `minimumRadius` points so that
// it shows on a small picture. None for a page without cells.
std::optional<QRectF> OddCellCircle(const QRectF& picture, std::int32_t pageWidth, const PuzzlePlan& plan,
                                    double minimumRadius);

}  // namespace kestrune::sheet_layout
