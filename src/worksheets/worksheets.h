#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>
#include <QString>

#include "puzzle/puzzle_plan.h"
#include "worksheet_settings.h"

namespace kestrune {

// A PDF of printable worksheets, made in memory from pages already drawn: a
// sheet for each puzzle in the order they are added, then the answer sheets.
class Worksheets {
 public:
  // Throws Error(messages::kOutOfMemory) when the document cannot be started.
  explicit Worksheets(const WorksheetSettings& settings);
  Worksheets(const Worksheets&) = delete;
  Worksheets& operator=(const Worksheets&) = delete;

  // Adds the next puzzle's sheet: the heading with the title and its number,
  // a line for name and time, and `page` (a square page raster), embedded
  // losslessly and as large as the sheet allows.
  void AddPuzzle(const QImage& page);

  // Adds the next answer, once every puzzle is in: `page`, the same raster
  // again, drawn small with the odd cell of `plan` circled and its row and
  // column beside it, several to an answer sheet.
  void AddAnswer(const QImage& page, const PuzzlePlan& plan);

  // Ends the document and gives its bytes.
  QByteArray Finish();

 private:
  void StartSheet();
  void DrawHeading(const QString& right);
  void DrawNameLine(const QRectF& line);
  void DrawPicture(const QImage& page, const QRectF& picture);
  void DrawAnswerLabel(const QRectF& label, const PuzzlePlan& plan);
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
  int answers_ = 0;
};

}  // namespace kestrune
