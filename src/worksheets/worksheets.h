#pragma once

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "pdf_output.h"
#include "puzzle/puzzle_plan.h"
#include "sheet_texts.h"
#include "worksheet_settings.h"

namespace kestrune {

// Loads the sheets' fonts, at each size and weight the sheets use, as a PDF
// is drawn, so that fontconfig does its work while memory is there (before
// the pages take theirs) and Qt keeps them for the sheets. Throws
// OutOfMemoryError where fontconfig gives another family than the one asked
// for, as it does when it runs short: a heading in another font would be a
// wrong sheet.
void LoadSheetFonts();

// A page of black and white compressed already, as a PDF image holds it:
// the zlib stream of its rows, 1 bit a pixel and white 1, each led by a PNG
// filter byte.
struct CompressedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rows;
};

// A PDF of printable worksheets, written out as it is made from pages already
// drawn: a sheet for each puzzle in the order they are added, then the answer
// sheets. Only the sheet being made is held in memory.
class Worksheets {
 public:
  // Starts the document; its bytes go to `write` as the sheets are made.
  // Its puzzles are numbered from `firstPuzzle` + 1 (a whole number of
  // answer sheets in, for a document that is a part of a larger one).
  // Throws OutOfMemoryError when the document cannot be started.
  Worksheets(const WorksheetSettings& settings, PdfOutput::Write write, int firstPuzzle = 0);
  // A document not finished is abandoned as it is: ending it would write
  // and allocate, maybe while an exception unwinds, into a painter that a
  // failure inside Qt may have left half-way.
  ~Worksheets();
  Worksheets(const Worksheets&) = delete;
  Worksheets& operator=(const Worksheets&) = delete;

  // Adds the next puzzle's sheet: the heading with the title and its number,
  // a line for name and time, and `page` (a page raster of any size, or its
  // SheetPicture), embedded losslessly and as large as the sheet allows.
  void AddPuzzle(const QImage& page);
  // The same with the page's picture compressed already (on another thread,
  // say): one image object, which its answer refers to again.
  void AddPuzzle(const CompressedPicture& picture);

  // Adds the next answer, once every puzzle is in: `page`, the same page
  // again, drawn small with the odd cell of `plan` circled, and beside it its
  // number, the pair it shows (`texts`) and the odd cell's row and column,
  // several to an answer sheet.
  void AddAnswer(const QImage& page, const PuzzlePlan& plan, const PuzzleTexts& texts);
  // The next answer of a puzzle added compressed (those come in the same
  // order), from its puzzle sheet's image object.
  void AddAnswer(const PuzzlePlan& plan, const PuzzleTexts& texts);

  // True once writing has failed: what follows is lost, and Finish throws why.
  bool Failed() const { return output_->Failed(); }

  // Ends the document and hands on its last bytes. Throws what `write` threw.
  void Finish();

 private:
  // What a puzzle sheet drew a compressed picture as, for its answer.
  struct StandIn {
    QImage image;
    QSize size;
  };

  void AddAnswer(const QImage& drawn, QSize size, const PuzzlePlan& plan, const PuzzleTexts& texts);
  void StartSheet();
  void DrawHeading(const QString& right);
  void DrawNameLine(const QRectF& line);
  void DrawPicture(const QImage& page, const QRectF& picture);
  void DrawFrame(const QRectF& picture);
  void DrawAnswerLabel(const QRectF& label, const PuzzlePlan& plan, const PuzzleTexts& texts);
  QRectF ToDevice(const QRectF& points) const;
  double ToDevice(double points) const;

  WorksheetSettings settings_;
  const sheet_texts::Words& words_;
  QSizeF sheet_;  // in points
  std::unique_ptr<PdfOutput> output_;
  std::unique_ptr<QPdfWriter> writer_;
  std::unique_ptr<QPainter> painter_;
  std::deque<StandIn> standIns_;
  int sheets_ = 0;
  int puzzles_;
  int answers_;
};

}  // namespace kestrune
