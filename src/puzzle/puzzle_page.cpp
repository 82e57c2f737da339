#include "puzzle_page.h"

#include <QFontMetrics>
#include <QPainter>

#include "page_font.h"
#include "puzzle_stamps.h"

namespace kestrune {

QImage ResetPage(QImage& pageBitmap, std::int32_t width, std::int32_t height) {
  if (pageBitmap.width() != width || pageBitmap.height() != height) {
    pageBitmap = QImage(width, height, kPageFormat);
  }
  QImage page(pageBitmap.size(), pageBitmap.format());
  page.fill(Qt::white);
  return page;
}

namespace {

// Each cell's text drawn on its own: the reference the stamps reproduce, and
// the way for texts they cannot.
void DrawCellTexts(QImage& page, const DrawnPuzzle& puzzle, const PuzzleTexts& texts,
                   const QFont& font) {
  const GridLayout& layout = puzzle.layout;
  QPainter painter(&page);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.setBackgroundMode(Qt::TransparentMode);
  const int ascent = QFontMetrics(font, &page).ascent();
  for (std::int32_t row = 0; row < layout.rowCount; ++row) {
    for (std::int32_t column = 0; column < layout.columnCount; ++column) {
      const CellOrigin origin = layout.Origin(row, column);
      painter.drawText(origin.x, origin.y + ascent,
                       puzzle.IsOdd(row, column) ? texts.oddText : texts.baseText);
    }
  }
}

}  // namespace

DrawnPuzzle DrawPuzzle(QImage& page, const PuzzleTexts& texts, RandomSource& random,
                       const QFont& font) {
  const TextSize baseSize = MeasureText(font, texts.baseText, &page);
  const TextSize oddSize = MeasureText(font, texts.oddText, &page);
  const DrawnPuzzle puzzle = PlanPuzzle(baseSize, oddSize, page.width(), page.height(), random);
  if (puzzle.layout.CellCount() == 0) return puzzle;

  // Drawing the two texts once and stamping them is what keeps a page cheap;
  // shaping and drawing every cell's text took most of a page's time.
  if (const std::optional<PuzzleStamps> stamps = MakePuzzleStamps(texts, font, page)) {
    StampPuzzle(page, puzzle, *stamps);
  } else {
    DrawCellTexts(page, puzzle, texts, font);
  }
  return puzzle;
}

}  // namespace kestrune
