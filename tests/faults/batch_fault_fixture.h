#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "batch/batch_plan.h"
#include "fault_paths.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_font.h"
#include "support/batch_process.h"
#include "support/files.h"
#include "support/page_fixture.h"
#include "support/qstring_printer.h"

namespace kestrune {

// How a run of kestrune-batch ended, its output as text.
struct Finished {
  bool normalExit = false;  // false: killed, by a signal or the time-out
  int exitCode = -1;
  QString err;
  QByteArray out;
};

inline Finished FinishedOf(const test::BatchRun& run) {
  return {run.finished && run.normalExit, run.exitCode, QString::fromUtf8(run.err), run.out};
}

// Waits for a started process; one that does not end in time is killed,
// which a test reports as a hang.
inline Finished WaitForEnd(QProcess& process, int timeoutMs) {
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished();
    return {false, -1, "did not end in time", {}};
  }
  return {process.exitStatus() == QProcess::NormalExit, process.exitCode(),
          QString::fromUtf8(process.readAllStandardError()), process.readAllStandardOutput()};
}

// What kestrune-batch says on standard error: one line, its name first.
inline QString ErrorLine(const std::string& message) {
  return "kestrune-batch: " + QString::fromStdString(message) + "\n";
}
inline QString UsageErrorLines(const std::string& message) {
  return ErrorLine(message) + "Try 'kestrune-batch --help'.\n";
}

// Every path page `index` of a batch of `count` may have been named, for a
// batch started between `from` and `to`.
inline QStringList BatchPathsBetween(const QString& directory, const QDateTime& from, const QDateTime& to,
                                     std::int32_t index, std::int32_t count) {
  QStringList paths;
  for (const QDateTime& second : SecondsBetween(from, to)) paths << BatchPagePath(directory, second, index, count);
  return paths;
}

// The page files in a directory.
inline QStringList PageFiles(const QString& directory) {
  return QDir(directory).entryList({"kestrune*.jpg"}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Pages as the program makes them: the bytes of page `index` of a batch of
// these texts and size from `seed`, whatever it is named.
class ExpectedPages {
 public:
  QByteArray Page(const PuzzleTexts& texts, std::int32_t size, std::uint32_t seed, std::size_t index) {
    const QString key = texts.baseText + u'\n' + texts.oddText;
    auto drawing = drawings_.find(key);
    if (drawing == drawings_.end()) drawing = drawings_.try_emplace(key, texts, PageFont(96)).first;
    BatchOptions options;
    options.texts = texts;
    options.size = size;
    options.count = 2;
    const BatchPlan plan = PlanBatch(options, seed, {}, drawing->second);
    return EncodedJpeg(drawing->second.Compose(size, size, plan.Page(index).plan));
  }

 private:
  std::map<QString, PageDrawing> drawings_;
};

// The page index a batch's file name carries: its counter less one, or 0
// for the single page of a batch of one.
inline std::size_t PageIndexOf(const QString& fileName) {
  const QRegularExpressionMatch counter = QRegularExpression("-(\\d+)\\.jpg$").match(fileName);
  return counter.hasMatch() ? counter.captured(1).toULongLong() - 1 : 0;
}

// Checks a key against the pages in `directory`: a header, then rows each
// naming a page that is there and holds exactly the page its seed, texts and
// size give. Returns the files it names. Custom texts in these tests need no
// CSV quoting.
inline std::set<QString> CheckKeyAgainstPages(const QByteArray& key, const QString& directory,
                                              ExpectedPages& expected) {
  std::set<QString> named;
  QStringList lines = QString::fromUtf8(key).split("\r\n");
  EXPECT_GE(lines.size(), 2) << "no key";
  if (lines.size() < 2) return named;
  EXPECT_EQ(
      lines.takeFirst(),
      "file,size,base,odd,columns,rows,odd_index,odd_row,odd_column,odd_x,odd_y,seed,differing_pixels,answer_file");
  EXPECT_EQ(lines.takeLast(), "");  // after the last line end
  for (const QString& line : lines) {
    const QStringList fields = line.split(u',');
    EXPECT_EQ(fields.size(), 14) << line.toStdString();
    if (fields.size() != 14) continue;
    EXPECT_EQ(fields[13], "") << "an answer page without --answers";
    EXPECT_TRUE(named.insert(fields[0]).second) << "listed twice: " << fields[0].toStdString();
    const QByteArray page = test::ReadAll(QDir(directory).filePath(fields[0]));
    EXPECT_FALSE(page.isEmpty()) << "no page " << fields[0].toStdString();
    EXPECT_TRUE(page ==
                expected.Page({fields[2], fields[3]}, fields[1].toInt(), fields[11].toUInt(), PageIndexOf(fields[0])))
        << fields[0].toStdString() << " is not the page of seed " << fields[11].toStdString();
  }
  return named;
}

class BatchFaultsTest : public testing::Test {
 protected:
  test::BatchProgram program;
  QTemporaryDir out;

  // Runs kestrune-batch with `arguments` from `out`, under `fileSizeLimit`
  // bytes when given.
  Finished Run(const QStringList& arguments, const QString& fileSizeLimit = {}) const {
    return FinishedOf(program.Run({arguments, out.path(), fileSizeLimit}));
  }
};

}  // namespace kestrune
