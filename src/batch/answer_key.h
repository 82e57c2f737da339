#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "batch_plan.h"
#include "puzzle/safe_file.h"

namespace kestrune {

// One field of a CSV line, quoted (RFC 4180) when it holds a comma, a quote or
// a line break: custom texts may.
QString CsvField(const QString& value);

// The answer key: a header line, then one line per page in page order with
// its file name, size, texts, grid, odd cell (index, row, column and its
// top-left pixel), the batch's seed and the pixels its two texts differ in.
// Lines end in CRLF. The odd cell's row, column and position are left empty
// for a page without cells, the differing pixels for texts that cannot be
// drawn in pure black and white.
QByteArray AnswerKeyCsv(const BatchPlan& plan);

// Where the key goes: a file, written with the same safe save as the pages,
// or standard output for "-". The file is opened at once, so that a key that
// cannot be written is reported before any page is made.
class AnswerKeyOutput {
 public:
  // Throws Error("ファイル %s を作成できません").
  explicit AnswerKeyOutput(const QString& path);

  // Throws Error("ファイル %s に書き込めません") or, when the finished file
  // cannot take its name, Error("ファイル %s を作成できません").
  void Write(const QByteArray& csv);

 private:
  QString path_;
  std::unique_ptr<SafeFile> file_;  // null for standard output
};

}  // namespace kestrune
