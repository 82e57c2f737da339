// Faults met by the built kestrune-batch program, which saves its pages with
// the window's SaveJpeg: cut-short writes, taken names and links, custom
// texts that draw nothing.
#include <gmock/gmock.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cerrno>
#include <functional>
#include <map>
#include <unistd.h>

#include "batch/batch_messages.h"
#include "batch_fault_fixture.h"
#include "planted_links.h"

namespace kestrune {
namespace {

namespace text = batch_messages;

using testing::Contains;

using test::Entries;
using test::ReadAll;
using test::WriteAll;

// Older files under every name a one-page batch started within a minute may take.
std::map<QString, QByteArray> MakeOlderFiles(const QString& directory) {
  std::map<QString, QByteArray> older;
  const QDateTime now = QDateTime::currentDateTime();
  for (const QString& path : OutputPathsBetween(directory, now, now.addSecs(60))) {
    older[path] = "older picture " + path.toUtf8();
    if (!WriteAll(path, older[path])) return {};
  }
  return older;
}

// Each line naming one of `paths` the way `message` does.
QStringList LinesNaming(const QStringList& paths, const std::function<QString(const QString&)>& message) {
  QStringList lines;
  for (const QString& path : paths) lines << message(path);
  return lines;
}

TEST_F(BatchFaultsTest, AWriteCutShortStopsTheBatchWithThePathAndLeavesNothingHalfWritten) {
  const std::map<QString, QByteArray> older = MakeOlderFiles(out.path());
  ASSERT_FALSE(older.empty());
  const QStringList entriesBefore = Entries(out.path());
  const QDateTime from = QDateTime::currentDateTime();
  const Finished run = Run({"--out", out.path(), "--seed", "7", "--overwrite"}, "4096");
  ASSERT_TRUE(run.normalExit) << "killed instead of reporting the error";
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(LinesNaming(OutputPathsBetween(out.path(), from, QDateTime::currentDateTime()),
                          [](const QString& path) { return ErrorLine(text::CannotWrite(path, EFBIG)); }),
              Contains(run.err));
  for (const auto& [path, bytes] : older) EXPECT_EQ(ReadAll(path), bytes) << path.toStdString();
  EXPECT_EQ(Entries(out.path()), entriesBefore);
}

// Several pages on several threads: the first failure is reported, and no
// page, whole or partial, is left.
TEST_F(BatchFaultsTest, AWriteCutShortOnSeveralThreadsLeavesNoPageAtAll) {
  const Finished run = Run({"--out", out.path(), "--count", "6", "--jobs", "3"}, "4096");
  ASSERT_TRUE(run.normalExit) << "killed instead of reporting the error";
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.startsWith("kestrune-batch: cannot write '" + out.path() + "/kestrune")) << run.err.toStdString();
  EXPECT_TRUE(run.err.endsWith(".jpg': File too large\n")) << run.err.toStdString();
  EXPECT_EQ(run.err.count(u'\n'), 1);
  EXPECT_TRUE(Entries(out.path()).isEmpty()) << Entries(out.path()).join(' ').toStdString();
}

// A directory under a page's name can be replaced by nothing, --overwrite
// or not: the batch stops before the first page.
TEST_F(BatchFaultsTest, AnOutputNameTakenByADirectoryStopsTheBatchBeforeAnyPage) {
  const QDateTime now = QDateTime::currentDateTime();
  const QStringList taken = OutputPathsBetween(out.path(), now, now.addSecs(60));
  for (const QString& path : taken) {
    ASSERT_TRUE(QDir().mkdir(path));
    ASSERT_TRUE(WriteAll(path + "/inside", path.toUtf8()));
  }
  for (const QStringList& options : {QStringList{}, QStringList{"--overwrite"}}) {
    SCOPED_TRACE(options.join(' ').toStdString());
    const QDateTime from = QDateTime::currentDateTime();
    const Finished run = Run(QStringList{"--out", out.path()} + options);
    ASSERT_TRUE(run.normalExit);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(LinesNaming(OutputPathsBetween(out.path(), from, QDateTime::currentDateTime()),
                            [](const QString& path) { return UsageErrorLines(text::CannotCreate(path, EISDIR)); }),
                Contains(run.err));
    for (const QString& path : taken) {
      EXPECT_TRUE(QFileInfo(path).isDir()) << path.toStdString();
      EXPECT_EQ(Entries(path), QStringList{"inside"}) << path.toStdString();
    }
    EXPECT_EQ(Entries(out.path()).size(), taken.size()) << "something was written";
  }
}

// Names another program already holds are not replaced: the batch names
// the first one taken and stops, writing nothing; --overwrite replaces them.
TEST_F(BatchFaultsTest, TakenNamesStopTheBatchUnlessOverwriteIsGiven) {
  constexpr std::int32_t kCount = 3;
  const struct {
    const char* what;
    std::vector<std::int32_t> takenPages;  // besides those, or instead: the key
    bool keyTaken;
    std::int32_t firstTaken;               // -1: the key
  } cases[] = {
      {"the last page's name", {2}, false, 2},
      {"the second and third pages' names", {1, 2}, false, 1},
      {"the key's name", {}, true, -1},
      {"a page's name and the key's", {2}, true, 2},
  };
  ExpectedPages expected;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    QTemporaryDir directory;
    const QString key = directory.filePath("key.csv");
    std::map<QString, QByteArray> older;
    const QDateTime now = QDateTime::currentDateTime();
    for (const std::int32_t index : row.takenPages) {
      for (const QString& path : BatchPathsBetween(directory.path(), now, now.addSecs(60), index, kCount)) {
        older[path] = "older";
      }
    }
    if (row.keyTaken) older[key] = "older key";
    for (const auto& [path, bytes] : older) ASSERT_TRUE(WriteAll(path, bytes));
    const QStringList arguments{"--out", directory.path(), "--count", "3", "--seed", "11", "--key", key};

    const QDateTime from = QDateTime::currentDateTime();
    const Finished refused = Run(arguments);
    ASSERT_TRUE(refused.normalExit);
    EXPECT_EQ(refused.exitCode, 2);
    if (row.firstTaken < 0) {
      EXPECT_EQ(refused.err, UsageErrorLines(text::NameTaken(key)));
    } else {
      EXPECT_THAT(LinesNaming(BatchPathsBetween(directory.path(), from, QDateTime::currentDateTime(),
                                                row.firstTaken, kCount),
                              [](const QString& path) { return UsageErrorLines(text::NameTaken(path)); }),
                  Contains(refused.err));
    }
    EXPECT_EQ(Entries(directory.path()).size(), older.size()) << "something was written";
    for (const auto& [path, bytes] : older) EXPECT_EQ(ReadAll(path), bytes) << path.toStdString();

    const Finished replaced = Run(arguments + QStringList{"--overwrite"});
    ASSERT_TRUE(replaced.normalExit);
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_EQ(CheckKeyAgainstPages(ReadAll(key), directory.path(), expected).size(), 3u);
  }
}

// A link planted under the next page's name, pointing at a file to be
// destroyed or at a place outside: a taken name like any other; with
// --overwrite the link is replaced as a name. Nothing is ever written
// through it.
TEST_F(BatchFaultsTest, ALinkAtAPageNameIsATakenNameAndNeverWrittenThrough) {
  for (const LinkCase& row : kLinkCases) {
    SCOPED_TRACE(row.what);
    QTemporaryDir directory;
    const PlantedLinks links(directory.path(), row.targetExists, 60);
    ASSERT_TRUE(links.Planted());

    const QDateTime from = QDateTime::currentDateTime();
    const Finished refused = Run({"--out", directory.path()});
    ASSERT_TRUE(refused.normalExit);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_THAT(LinesNaming(OutputPathsBetween(directory.path(), from, QDateTime::currentDateTime()),
                            [](const QString& path) { return UsageErrorLines(text::NameTaken(path)); }),
                Contains(refused.err));
    EXPECT_TRUE(links.ReplacedByPages(512).isEmpty());
    links.ExpectNothingWrittenThrough();

    const Finished replaced = Run({"--out", directory.path(), "--overwrite"});
    ASSERT_TRUE(replaced.normalExit);
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_EQ(links.ReplacedByPages(512).size(), 1);
    links.ExpectNothingWrittenThrough();
  }
}

// The worksheets PDF is saved the same way: whole or not at all, and the
// batch stops with its path.
TEST_F(BatchFaultsTest, APdfCutShortOrWhoseNameIsTakenIsReportedAndNothingIsLeftHalfWritten) {
  namespace text = batch_messages;
  const QString pdf = out.filePath("sheets.pdf");
  const struct {
    const char* what;
    QString fileSizeLimit;
    bool nameTaken;
    int exitCode;
    std::string message;
  } cases[] = {
      {"a write cut short", "4096", false, 1, text::CannotWrite(pdf, EFBIG)},
      // Found with the arguments, before anything is made.
      {"the name taken by a directory", {}, true, 2, text::UnusableOutput(OutputFileRole::Pdf, pdf, EISDIR)},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    if (row.nameTaken) {
      ASSERT_TRUE(QDir().mkdir(pdf));
      ASSERT_TRUE(WriteAll(pdf + "/inside", "kept"));
    }
    const Finished run = Run({"--pdf", pdf, "--count", "3"}, row.fileSizeLimit);
    ASSERT_TRUE(run.normalExit) << "killed instead of reporting the error";
    EXPECT_EQ(run.exitCode, row.exitCode);
    EXPECT_TRUE(run.err.startsWith(QString::fromStdString("kestrune-batch: " + row.message + "\n")))
        << run.err.toStdString();
    if (row.nameTaken) {
      EXPECT_EQ(Entries(pdf), QStringList{"inside"});
      EXPECT_EQ(Entries(out.path()), QStringList{"sheets.pdf"}) << "a temporary file was left behind";
    } else {
      EXPECT_TRUE(Entries(out.path()).isEmpty()) << Entries(out.path()).join(' ').toStdString();
    }
  }
}

// The PDF's name counts like a page's: kept unless --overwrite is given, and
// then replaced as a name, never written through a link.
TEST_F(BatchFaultsTest, APdfUnderATakenNameIsKeptUnlessOverwriteIsGiven) {
  const QString pdf = out.filePath("sheets.pdf");
  const QString target = out.filePath("precious");
  ASSERT_TRUE(WriteAll(target, "precious"));
  ASSERT_EQ(symlink("precious", QFile::encodeName(pdf).constData()), 0);
  const Finished kept = Run({"--pdf", pdf, "--count", "2"});
  EXPECT_EQ(kept.exitCode, 2);
  EXPECT_TRUE(kept.err.startsWith(QString::fromStdString("kestrune-batch: " + batch_messages::NameTaken(pdf))))
      << kept.err.toStdString();
  EXPECT_TRUE(QFileInfo(pdf).isSymLink());

  const Finished replaced = Run({"--pdf", pdf, "--count", "2", "--overwrite"});
  EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
  EXPECT_FALSE(QFileInfo(pdf).isSymLink());
  EXPECT_TRUE(ReadAll(pdf).startsWith("%PDF-"));
  EXPECT_EQ(ReadAll(target), "precious");
  EXPECT_EQ(Entries(out.path()), (QStringList{"precious", "sheets.pdf"}));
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
