#include "answer_key.h"

#include <QFileInfo>
#include <QStringList>
#include <cstdio>

#include "puzzle/error.h"
#include "puzzle/messages.h"

namespace kestrune {

namespace {

constexpr char kHeader[] =
    "file,size,base,odd,columns,rows,odd_index,odd_row,odd_column,odd_x,odd_y,seed,differing_pixels";
constexpr char kLineEnd[] = "\r\n";

QString KeyLine(const BatchPlan& plan, const BatchPage& page) {
  const GridLayout& layout = page.plan.layout;
  const std::optional<CellPosition> odd = page.plan.OddCell();
  const CellPosition cell = odd.value_or(CellPosition{});
  const CellOrigin origin = layout.Origin(cell.row, cell.column);
  const PuzzleTexts& texts = plan.pairs.Drawing(page.pair).Texts();
  const std::optional<std::int32_t> differing = plan.pairs.DifferingPixels(page.pair);
  const auto cellField = [hasCells = odd.has_value()](std::int32_t value) {
    return hasCells ? QString::number(value) : QString();
  };
  return QStringList{
      CsvField(QFileInfo(page.path).fileName()),
      QString::number(plan.size),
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
  }.join(u',');
}

}  // namespace

QString CsvField(const QString& value) {
  if (!value.contains(u',') && !value.contains(u'"') && !value.contains(u'\n') &&
      !value.contains(u'\r')) {
    return value;
  }
  QString quoted = value;
  quoted.replace(u'"', QStringLiteral("\"\""));
  return u'"' + quoted + u'"';
}

QByteArray AnswerKeyCsv(const BatchPlan& plan) {
  QByteArray csv = QByteArray(kHeader) + kLineEnd;
  for (const BatchPage& page : plan.pages) csv += KeyLine(plan, page).toUtf8() + kLineEnd;
  return csv;
}

AnswerKeyOutput::AnswerKeyOutput(const QString& path) : path_(path) {
  if (path == QStringLiteral("-")) return;
  file_ = std::make_unique<SafeFile>(path);
}

void AnswerKeyOutput::Write(const QByteArray& csv) {
  if (!file_) {
    const auto written = std::fwrite(csv.constData(), 1, static_cast<std::size_t>(csv.size()), stdout);
    if (written != static_cast<std::size_t>(csv.size()) || std::fflush(stdout) != 0) {
      throw Error(messages::CannotWriteFile(path_));
    }
    return;
  }
  file_->WriteAndCommit(csv);
}

}  // namespace kestrune
