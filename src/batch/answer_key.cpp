/*
 * Turns the pages of a finished or cut-short batch into CSV text, handed on in pieces.
 * WriteAnswerKey walks the page indexes that were started, steps over the unsaved ones and has
 * KeyLine format the rest, gathering lines until a chunk is big enough to pass to the caller's
 * function.
 */
#include "answer_key.h"

#include <QFileInfo>
#include <QStringList>

#include "puzzle/csv.h"

namespace kestrune {

namespace {

// These 14 names must stay in the same order as the fields KeyLine lists, since nothing else ties
// the two together.
constexpr char kHeader[] =
    "file,size,base,odd,columns,rows,odd_index,odd_row,odd_column,odd_x,odd_y,seed,differing_pixels,answer_file";
// Lines are handed on in chunks of about this size.
constexpr qsizetype kChunkBytes = qsizetype{64} * 1024;

QString KeyLine(const BatchPlan& plan, const BatchPage& page) {
  const GridLayout& layout = page.plan.layout;
  const std::optional<CellPosition> odd = page.plan.OddCell();
  // A page without cells gets a default position just so that the origin can be computed;
  // cellField then leaves those four fields empty.
  const CellPosition cell = odd.value_or(CellPosition{});
  const CellOrigin origin = layout.Origin(cell.row, cell.column);
  const PuzzleTexts& texts = plan.pairs.Drawing(page.pair).Texts();
  const std::optional<std::int32_t> differing = plan.pairs.DifferingPixels(page.pair);
  const auto cellField = [hasCells = odd.has_value()](std::int32_t value) {
    return hasCells ? QString::number(value) : QString();
  };
  return QStringList{
      CsvField(QFileInfo(page.path).fileName()),
      plan.size.Text(),
      CsvField(texts.baseText),
      CsvField(texts.oddText),
      QString::number(layout.columnCount),
      QString::number(layout.rowCount),
      QString::number(page.plan.oddIndex),
      cellField(cell.row),
      cellField(cell.column),
      cellField(origin.x),
      cellField(origin.y),
      QString::number(plan.seed),
      differing ? QString::number(*differing) : QString(),
      page.answerPath.isEmpty() ? QString() : CsvField(QFileInfo(page.answerPath).fileName()),
  }
      .join(u',');
}

}  // namespace

void WriteAnswerKey(const BatchPlan& plan, const PagesMade& made,
                    const std::function<void(const QByteArray& chunk)>& write) {
  QByteArray chunk = QByteArray(kHeader) + kCsvLineEnd;
  // Walks the unsaved indexes in step with the loop, which works only if they ascend without
  // repeats: with 5 pages started and 1 and 3 unsaved, lines are written for 0, 2 and 4.
  auto unsaved = made.unsaved.begin();
  for (std::size_t index = 0; index < made.started; ++index) {
    if (unsaved != made.unsaved.end() && *unsaved == index) {
      ++unsaved;
      continue;
    }
    chunk += KeyLine(plan, plan.Page(index)).toUtf8() + kCsvLineEnd;
    if (chunk.size() >= kChunkBytes) {
      write(chunk);
      chunk.clear();
    }
  }
  // The header waits in the same chunk, so a batch with no saved page still writes it here.
  if (!chunk.isEmpty()) write(chunk);
}

}  // namespace kestrune
