#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <optional>

#include "puzzle_plan.h"

namespace kestrune {

// How an answer shows the odd cell: a red circle round it, running past the
// cell's corners so that the text inside stays whole.
inline constexpr QRgb kAnswerMarkColour = 0xffff0000;
inline constexpr double kAnswerMarkSlack = 1.2;  // the radius in half cell diagonals

// The circle round the odd cell of `plan`, in the page's pixels; nothing for a
// page without cells.
std::optional<QRectF> AnswerMarkCircle(const PuzzlePlan& plan);

// The width of the circle's line on a page of `plan`: a tenth of a row, at least 2 pixels.
double AnswerMarkLineWidth(const PuzzlePlan& plan);

// `page` with the odd cell of `plan` circled, every pixel away from the circle's
// line as it was; a page without cells stays as it is.
QImage AnswerPage(QImage page, const PuzzlePlan& plan);

}  // namespace kestrune
