// The same faults end to end, through the built kestrune-batch program, which
// saves its pages with the window's SaveJpeg.
#include <gmock/gmock.h>

#include <QImage>
#include <QTemporaryDir>
#include <map>
#include <string>

#include "fault_paths.h"
#include "support/batch_process.h"
#include "support/files.h"

namespace kestrune {
namespace {

using testing::Contains;

using test::Entries;
using test::ReadAll;
using test::WriteAll;

// How a run ended, its standard error as text.
struct Finished {
  bool normalExit = false;
  int exitCode = -1;
  QString err;
};

class BatchFaultsTest : public testing::Test {
 protected:
  test::BatchProgram program;
  QTemporaryDir out;

  // Runs kestrune-batch with `arguments`, under `fileSizeLimit` bytes when given.
  Finished Run(const QStringList& arguments, const QString& fileSizeLimit = {}) const {
    const test::BatchRun run = program.Run({arguments, {}, fileSizeLimit});
    return {run.finished && run.normalExit, run.exitCode, QString::fromUtf8(run.err)};
  }

  // Older files under every name a one-page batch started now may take.
  std::map<QString, QByteArray> MakeOlderFiles() const {
    std::map<QString, QByteArray> older;
    const QDateTime now = QDateTime::currentDateTime();
    for (const QString& path : OutputPathsBetween(out.path(), now, now.addSecs(60))) {
      older[path] = "older picture " + path.toUtf8();
      if (!WriteAll(path, older[path])) return {};
    }
    return older;
  }
};

// The box's "." is the window's; the batch prints the message as a line.
QStringList BatchErrorLines(const QStringList& paths, const char* beforePath, const char* afterPath) {
  QStringList lines;
  for (const QString& path : paths) lines << QString("kestrune-batch: ") + beforePath + path + afterPath + "\n";
  return lines;
}

TEST_F(BatchFaultsTest, AWriteCutShortStopsTheBatchWithThePathAndLeavesNothingHalfWritten) {
  const std::map<QString, QByteArray> older = MakeOlderFiles();
  ASSERT_FALSE(older.empty());
  const QStringList entriesBefore = Entries(out.path());
  const QDateTime from = QDateTime::currentDateTime();
  const Finished run = Run({"--out", out.path(), "--seed", "7"}, "4096");
  ASSERT_TRUE(run.normalExit) << "killed instead of reporting the error";
  EXPECT_EQ(run.exitCode, 1);
  const QStringList paths = OutputPathsBetween(out.path(), from, QDateTime::currentDateTime());
  EXPECT_THAT(BatchErrorLines(paths, "ファイル ", " に書き込めません"), Contains(run.err));
  for (const auto& [path, bytes] : older) EXPECT_EQ(ReadAll(path), bytes) << path.toStdString();
  EXPECT_EQ(Entries(out.path()), entriesBefore);
}

// Several pages on several threads: the first failure is reported, and no
// page, whole or partial, is left.
TEST_F(BatchFaultsTest, AWriteCutShortOnSeveralThreadsLeavesNoPageAtAll) {
  const Finished run = Run({"--out", out.path(), "--count", "6", "--jobs", "3"}, "4096");
  ASSERT_TRUE(run.normalExit) << "killed instead of reporting the error";
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.startsWith("kestrune-batch: ファイル " + out.path() + "/kestrune")) << run.err.toStdString();
  EXPECT_TRUE(run.err.endsWith(".jpg に書き込めません\n")) << run.err.toStdString();
  EXPECT_EQ(run.err.count(u'\n'), 1);
  EXPECT_TRUE(Entries(out.path()).isEmpty()) << Entries(out.path()).join(' ').toStdString();
}

TEST_F(BatchFaultsTest, AnOutputNameTakenByADirectoryStopsTheBatchAndTheDirectoryIsUntouched) {
  const QDateTime now = QDateTime::currentDateTime();
  const QStringList taken = OutputPathsBetween(out.path(), now, now.addSecs(60));
  for (const QString& path : taken) {
    ASSERT_TRUE(QDir().mkdir(path));
    ASSERT_TRUE(WriteAll(path + "/inside", path.toUtf8()));
  }
  const QDateTime from = QDateTime::currentDateTime();
  const Finished run = Run({"--out", out.path()});
  ASSERT_TRUE(run.normalExit);
  EXPECT_EQ(run.exitCode, 1);
  const QStringList paths = OutputPathsBetween(out.path(), from, QDateTime::currentDateTime());
  EXPECT_THAT(BatchErrorLines(paths, "ファイル ", " を作成できません"), Contains(run.err));
  for (const QString& path : taken) {
    EXPECT_TRUE(QFileInfo(path).isDir()) << path.toStdString();
    EXPECT_EQ(Entries(path), QStringList{"inside"}) << path.toStdString();
  }
  EXPECT_EQ(Entries(out.path()).size(), taken.size()) << "a temporary file was left behind";
}

// The worksheets PDF is saved the same way: whole or not at all, and the
// batch stops with its path.
TEST_F(BatchFaultsTest, APdfCutShortOrWhoseNameIsTakenIsReportedAndNothingIsLeftHalfWritten) {
  const QString pdf = out.filePath("sheets.pdf");
  const struct {
    const char* what;
    QString fileSizeLimit;
    bool nameTaken;
    const char* message;
  } cases[] = {
      {"a write cut short", "4096", false, " に書き込めません\n"},
      {"the name taken by a directory", {}, true, " を作成できません\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    if (row.nameTaken) {
      ASSERT_TRUE(QDir().mkdir(pdf));
      ASSERT_TRUE(WriteAll(pdf + "/inside", "kept"));
    }
    const Finished run = Run({"--pdf", pdf, "--count", "3"}, row.fileSizeLimit);
    ASSERT_TRUE(run.normalExit) << "killed instead of reporting the error";
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "kestrune-batch: ファイル " + pdf + row.message);
    if (row.nameTaken) {
      EXPECT_EQ(Entries(pdf), QStringList{"inside"});
      EXPECT_EQ(Entries(out.path()), QStringList{"sheets.pdf"}) << "a temporary file was left behind";
    } else {
      EXPECT_TRUE(Entries(out.path()).isEmpty()) << Entries(out.path()).join(' ').toStdString();
    }
  }
}

// Texts that leave no visible cell still give a saved white page.
TEST_F(BatchFaultsTest, CustomTextsThatDrawNothingGiveASavedWhitePage) {
  const struct {
    const char* what;
    QString base;
    QString odd;
  } cases[] = {
      {"base text of 10,000 characters", QString(10000, u'ぬ'), "め"},
      {"empty pair", "", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    QTemporaryDir directory;
    const Finished run = Run({"--out", directory.path(), "--base", row.base, "--odd", row.odd});
    ASSERT_TRUE(run.normalExit);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList written = Entries(directory.path());
    ASSERT_EQ(written.size(), 1);
    QImage white(512, 512, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(QImage(directory.filePath(written[0]), "JPEG").convertToFormat(QImage::Format_RGB32), white);
  }
}

}  // namespace
}  // namespace kestrune
