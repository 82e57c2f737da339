#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>
#include <QString>
#include <vector>

#include "puzzle/puzzle_plan.h"
#include "worksheet_settings.h"

namespace kestrune {

// A PDF of printable worksheets, made in memory from pages already drawn: a
// sheet for each puzzle in the order they are added, then the answer sheets,
// where each puzzle is the same embedded raster drawn small with its odd cell
// circled.
class Worksheets {
 public:
  // Throws Error(messages::kOutOfMemory) when the document cannot be started.
  explicit Worksheets(const WorksheetSettings& settings);
  Worksheets(const Worksheets&) = delete;
  Worksheets& operator=(const Worksheets&) = delete;

  // Adds the next puzzle's sheet: the heading with the title and its number,
  // a line for name and time, and `page` (a square page raster laid out by
  // `plan`), embedded losslessly and as large as the sheet allows.
  void AddPuzzle(const QImage& page, const PuzzlePlan& plan);

  // Adds the answer sheets, if wanted, ends the document and gives its bytes.
  QByteArray Finish();

 private:
  struct Answer {
    QImage page;
    PuzzlePlan plan;
  };

  void StartSheet();
  void DrawHeading(const QString& right);
  void DrawNameLine(const QRectF& line);
  void DrawPicture(const QImage& page, const QRectF& picture);
  void DrawAnswer(const Answer& answer, int index);
  QRectF ToDevice(const QRectF& points) const;
  double ToDevice(double points) const;

  WorksheetSettings settings_;
  QSizeF sheet_;  // in points
  QByteArray bytes_;
  QBuffer buffer_;
  QPdfWriter writer_;
  QPainter painter_;
  int sheets_ = 0;
  int puzzles_ = 0;
  std::vector<Answer> answers_;  // in puzzle order, while answer sheets are wanted
};

}  // namespace kestrune
