/*
 * Works out a circle about the odd cell's centre in page pixels and paints it onto the page image.
 * With no odd cell or a null image, the page is returned before a painter is made.
 */
#include "answer_mark.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "errors/error.h"
#include "page_memory.h"

namespace kestrune {

std::optional<QRectF> AnswerMarkCircle(const PuzzlePlan& plan) {
  const std::optional<CellPosition> odd = plan.OddCell();
  if (!odd) return std::nullopt;
  const GridLayout& grid = plan.layout;
  const CellOrigin origin = grid.Origin(odd->row, odd->column);
  const QPointF centre(origin.x + grid.cellWidth / 2.0, origin.y + grid.rowHeight / 2.0);
  // A cell 30 by 40 has a diagonal of 50, so the radius is 1.2 * 50 / 2 = 30.
  const double radius = kAnswerMarkSlack * std::hypot(grid.cellWidth, grid.rowHeight) / 2;
  return QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
}

double AnswerMarkLineWidth(const PuzzlePlan& plan) { return std::max(2.0, plan.layout.rowHeight / 10.0); }

QImage AnswerPage(QImage page, const PuzzlePlan& plan) {
  const std::optional<QRectF> circle = AnswerMarkCircle(plan);
  if (!circle || page.isNull()) return page;
  KeepRoomToPaint();
  QPainter painter(&page);
  // An inactive painter draws nothing, and the answer would lack its circle.
  if (!painter.isActive()) throw OutOfMemoryError();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor::fromRgb(kAnswerMarkColour), AnswerMarkLineWidth(plan)));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(*circle);
  return page;
}

}  // namespace kestrune
