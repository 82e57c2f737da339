// Faults met by the built kestrune-batch program, which saves its pages with
// the window's SaveJpeg: cut-short writes, taken names and links, custom
// texts that draw nothing.
#include <gmock/gmock.h>

#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cerrno>
#include <functional>
#include <map>

#include "batch/batch_messages.h"
#include "batch_fault_fixture.h"
#include "cli/usage_messages.h"
#include "files/file_messages.h"
#include "planted_links.h"

namespace kestrune {
namespace {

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

// The notice a batch started between `from` and `to` gives when it moves on
// to the names of `firstFree` (a page's path).
QStringList NoticesBetween(const QDateTime& from, const QDateTime& to, const QString& firstFree) {
  const QString freeSecond = QFileInfo(firstFree).fileName().mid(8, 10);
  QStringList notices;
  for (const QDateTime& second : SecondsBetween(from, to)) {
    notices << ErrorLine(file_messages::UsingLaterSecond("kestrune", OutputSecond(second), freeSecond));
  }
  return notices;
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
                          [](const QString& path) { return ErrorLine(file_messages::CannotWrite(path, EFBIG)); }),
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

// A directory under a page's name is a taken name like any other: the batch
// moves on to the first second whose names are free. With --overwrite it
// stops before the first page, since nothing may replace a directory.
TEST_F(BatchFaultsTest, AnOutputNameTakenByADirectoryIsPassedOverOrStopsAnOverwritingBatch) {
  const QDateTime now = QDateTime::currentDateTime();
  const QStringList taken = OutputPathsBetween(out.path(), now, now.addSecs(60));
  for (const QString& path : taken) {
    ASSERT_TRUE(QDir().mkdir(path));
    ASSERT_TRUE(WriteAll(path + "/inside", path.toUtf8()));
  }
  const QString firstFree = MakeOutputPath(out.path(), SecondsBetween(now, now).front().addSecs(61));
  for (const bool overwrite : {false, true}) {
    SCOPED_TRACE(overwrite ? "--overwrite" : "without --overwrite");
    const QDateTime from = QDateTime::currentDateTime();
    const Finished run =
        Run(QStringList{"--out", out.path()} + (overwrite ? QStringList{"--overwrite"} : QStringList{}));
    ASSERT_TRUE(run.normalExit);
    if (overwrite) {
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_THAT(LinesNaming(OutputPathsBetween(out.path(), from, QDateTime::currentDateTime()),
                              [](const QString& path) { return ErrorLine(file_messages::CannotCreate(path, EISDIR)); }),
                  Contains(run.err));
      EXPECT_EQ(Entries(out.path()).size(), taken.size() + 1) << "something was written";
    } else {
      EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
      EXPECT_THAT(NoticesBetween(from, QDateTime::currentDateTime(), firstFree), Contains(run.err));
      EXPECT_EQ(QImage(firstFree, "JPEG").size(), QSize(512, 512));
    }
    for (const QString& path : taken) {
      EXPECT_TRUE(QFileInfo(path).isDir()) << path.toStdString();
      EXPECT_EQ(Entries(path), QStringList{"inside"}) << path.toStdString();
    }
  }
}

// Page names another program already holds are not replaced: the batch
// takes the first later second whose names are all free, says so, and makes
// every page. A taken key cannot be helped by another second: the batch
// names it and stops, writing nothing. --overwrite replaces them all.
TEST_F(BatchFaultsTest, TakenPageNamesMoveTheBatchOnATakenKeyStopsItUnlessOverwriteIsGiven) {
  constexpr std::int32_t kCount = 3;
  const struct {
    const char* what;
    std::vector<std::int32_t> takenPages;  // of every second of the next minute
    bool keyTaken;
  } cases[] = {
      {"the last page's name", {2}, false},
      {"the second and third pages' names", {1, 2}, false},
      {"the key's name", {}, true},
      {"a page's name and the key's", {2}, true},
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
    const Finished first = Run(arguments);
    ASSERT_TRUE(first.normalExit);
    if (row.keyTaken) {
      EXPECT_EQ(first.exitCode, 2);
      EXPECT_EQ(first.err, ErrorLine(file_messages::NameTaken(key)));
      EXPECT_EQ(Entries(directory.path()).size(), older.size()) << "something was written";
    } else {
      EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
      const QDateTime firstFree = SecondsBetween(now, now).front().addSecs(61);
      EXPECT_THAT(NoticesBetween(from, QDateTime::currentDateTime(), MakeOutputPath({}, firstFree)),
                  Contains(first.err));
      QStringList made;
      for (std::int32_t index = 0; index < kCount; ++index) {
        made << QFileInfo(BatchPagePath(directory.path(), firstFree, index, kCount)).fileName();
      }
      const std::set<QString> listed = CheckKeyAgainstPages(ReadAll(key), directory.path(), expected);
      EXPECT_EQ(listed, std::set<QString>(made.begin(), made.end()));
      EXPECT_EQ(Entries(directory.path()).size(), older.size() + kCount + 1);
    }
    for (const auto& [path, bytes] : older) EXPECT_EQ(ReadAll(path), bytes) << path.toStdString();

    const Finished replaced = Run(arguments + QStringList{"--overwrite"});
    ASSERT_TRUE(replaced.normalExit);
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_EQ(replaced.err, "");
    EXPECT_EQ(CheckKeyAgainstPages(ReadAll(key), directory.path(), expected).size(), 3u);
  }
}

// The loop a user writes to make a set of batches in one go, and two plain
// runs in one second: every batch gets names of its own and exits with 0.
// Names planted for the next seconds make the runs meet taken names for sure.
TEST_F(BatchFaultsTest, BatchesRunOneAfterAnotherAllGetFreeNames) {
  const std::vector<QStringList> loop{
      {"--pair", "nu-me"}, {"--pair", "colon"}, {"--pair", "i-one"}, {"--pair", "ro-kiri"}};
  const struct {
    const char* what;
    std::vector<QStringList> runs;
    QStringList options;  // for every run
    bool planted;
  } cases[] = {
      {"the loop over the pairs", loop, {"--count", "5", "--out", "loop"}, false},
      {"the loop, names taken", loop, {"--count", "5", "--out", "loop"}, true},
      {"the loop, names taken, quiet", loop, {"--count", "5", "--out", "loop", "--quiet"}, true},
      {"two plain runs", {{}, {}}, {}, false},
      {"two plain runs, names taken", {{}, {}}, {}, true},
  };
  ExpectedPages expected;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    QTemporaryDir directory;
    const bool inLoop = row.options.contains("loop");
    const QString pages = inLoop ? directory.filePath("loop") : directory.path();
    const std::int32_t count = inLoop ? 5 : 1;
    std::set<QString> older;
    if (row.planted) {
      ASSERT_TRUE(QDir().mkpath(pages));
      const QDateTime now = QDateTime::currentDateTime();
      for (std::int32_t index = 0; index < count; ++index) {
        for (const QString& path : BatchPathsBetween(pages, now, now.addSecs(3), index, count)) {
          ASSERT_TRUE(WriteAll(path, "older"));
          older.insert(QFileInfo(path).fileName());
        }
      }
    }
    std::set<QString> listed = older;
    int notices = 0;
    for (std::size_t i = 0; i < row.runs.size(); ++i) {
      const QString key = directory.filePath(QStringLiteral("key%1.csv").arg(i));
      const Finished run =
          FinishedOf(program.Run({row.runs[i] + row.options + QStringList{"--key", key}, directory.path()}));
      ASSERT_TRUE(run.normalExit);
      EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
      // A run that starts in a later second than the one before meets no taken name.
      if (!run.err.isEmpty()) {
        ++notices;
        EXPECT_TRUE(run.err.startsWith("kestrune-batch: names of kestrune")) << run.err.toStdString();
        EXPECT_EQ(run.err.count(u'\n'), 1);
      }
      for (const QString& page : CheckKeyAgainstPages(ReadAll(key), pages, expected)) {
        EXPECT_TRUE(listed.insert(page).second) << page.toStdString() << " is named twice";
      }
    }
    const QStringList files = PageFiles(pages);
    EXPECT_EQ(std::set<QString>(files.begin(), files.end()), listed);
    EXPECT_EQ(listed.size() - older.size(), row.runs.size() * static_cast<std::size_t>(count));
    for (const QString& name : older) EXPECT_EQ(ReadAll(QDir(pages).filePath(name)), "older") << name.toStdString();
    if (row.planted) {
      EXPECT_EQ(notices > 0, !row.options.contains("--quiet"));
    }
  }
}

// A link planted under the next page's name, pointing at a file to be
// destroyed or at a place outside: a taken name like any other, passed over
// for a later second; with --overwrite the link is replaced as a name.
// Nothing is ever written through it.
TEST_F(BatchFaultsTest, ALinkAtAPageNameIsATakenNameAndNeverWrittenThrough) {
  for (const LinkCase& row : kLinkCases) {
    SCOPED_TRACE(row.what);
    QTemporaryDir directory;
    const QDateTime now = QDateTime::currentDateTime();
    const PlantedLinks links(directory.path(), row.targetExists, 60);
    ASSERT_TRUE(links.Planted());

    const Finished passedOver = Run({"--out", directory.path()});
    ASSERT_TRUE(passedOver.normalExit);
    EXPECT_EQ(passedOver.exitCode, 0) << passedOver.err.toStdString();
    EXPECT_TRUE(links.ReplacedByPages(512).isEmpty());
    const QString page = MakeOutputPath(directory.path(), SecondsBetween(now, now).front().addSecs(61));
    EXPECT_EQ(QImage(page, "JPEG").size(), QSize(512, 512));
    ASSERT_TRUE(QFile::remove(page));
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
  const QString pdf = out.filePath("sheets.pdf");
  const struct {
    const char* what;
    QString fileSizeLimit;
    bool nameTaken;
    int exitCode;
    std::string message;
  } cases[] = {
      {"a write cut short", "4096", false, 1, file_messages::CannotWrite(pdf, EFBIG)},
      // Found with the arguments, before anything is made.
      {"the name taken by a directory", {}, true, 2, file_messages::UnusableOutput(OutputFileRole::Pdf, pdf, EISDIR)},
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
  EXPECT_EQ(kept.err, ErrorLine(file_messages::NameTaken(pdf)));
  EXPECT_TRUE(QFileInfo(pdf).isSymLink());

  const Finished replaced = Run({"--pdf", pdf, "--count", "2", "--overwrite"});
  EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
  EXPECT_FALSE(QFileInfo(pdf).isSymLink());
  EXPECT_TRUE(ReadAll(pdf).startsWith("%PDF-"));
  EXPECT_EQ(ReadAll(target), "precious");
  EXPECT_EQ(Entries(out.path()), (QStringList{"precious", "sheets.pdf"}));
}

// Texts that would give pages nobody can solve are refused before anything
// is written (the window still draws them: a white page, or no odd cell to
// see); so are texts that are not one, pairs the font draws alike, and
// characters it has no glyph for.
TEST_F(BatchFaultsTest, TextsThatMakeNoPuzzleAreRefused) {
  const struct {
    const char* what;
    QStringList arguments;
    std::string message;
  } cases[] = {
      {"a base text of 10,000 characters",
       {"--base", QString(10000, u'ぬ'), "--odd", "め"},
       batch_messages::NoCellFits({512, 512}, 160004, 24)},
      {"a base text of 300 characters",
       {"--base", QString(300, u'ぬ'), "--odd", "め"},
       batch_messages::NoCellFits({512, 512}, 4804, 24)},
      {"an odd text a pixel too wide",
       {"--base", "x", "--odd", QString(127, u'W'), "--size", "1024"},
       batch_messages::NoCellFits({1024, 1024}, 1020, 24)},
      {"an empty pair", {"--base", "", "--odd", ""}, usage_messages::EmptyText(OptionId::kBase)},
      {"an empty odd text", {"--base", "x", "--odd", ""}, usage_messages::EmptyText(OptionId::kOdd)},
      {"the same text", {"--base", "x", "--odd", "x"}, usage_messages::SameTexts()},
      {"Latin A and Greek Alpha", {"--base", "A", "--odd", "Α"}, batch_messages::DrawnAlike({"A", "Α"})},
      {"one space and two", {"--base", " ", "--odd", "  "}, batch_messages::DrawnAlike({" ", "  "})},
      {"a character and the same with a zero-width space",
       {"--base", "ぬ", "--odd", "ぬ\u200b"},
       batch_messages::DrawnAlike({"ぬ", "ぬ\u200b"})},
      {"composed and decomposed が",
       {"--base", "が", "--odd", "か\u3099"},
       batch_messages::DrawnAlike({"が", "か\u3099"})},
      // Each cell the same missing-glyph box.
      {"emoji", {"--base", "😀", "--odd", "😃"}, batch_messages::NoGlyph("Unifont", 0x1F600)},
      {"emoji in IPA Mincho",
       {"--base", "😀", "--odd", "😃", "--font", "IPAMincho"},
       batch_messages::NoGlyph("IPAMincho", 0x1F600)},
      {"kanji beyond the basic plane",
       {"--base", "\U00020000", "--odd", "\U00020001"},
       batch_messages::NoGlyph("Unifont", 0x20000)},
      {"private use", {"--base", "\uE000", "--odd", "\uE001"}, batch_messages::NoGlyph("Unifont", 0xE000)},
      {"one glyph-less character among drawn ones",
       {"--base", "ぬぬ", "--odd", "ぬ😃"},
       batch_messages::NoGlyph("Unifont", 0x1F603)},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    QTemporaryDir directory;
    const Finished run = Run(QStringList{"--out", directory.filePath("pages"), "--key", directory.filePath("key.csv"),
                                         "--pdf", directory.filePath("sheets.pdf")} +
                             row.arguments);
    ASSERT_TRUE(run.normalExit);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, UsageErrorLines(row.message));
    EXPECT_TRUE(Entries(directory.path()).isEmpty()) << "something was written";
  }
  // A pixel narrower, one column fits: a puzzle of one column and 42 rows.
  const Finished oneColumn = Run({"--base", "x", "--odd", QString(126, u'W'), "--size", "1024", "--key", "-"});
  EXPECT_EQ(oneColumn.exitCode, 0) << oneColumn.err.toStdString();
  EXPECT_EQ(oneColumn.out.split(',').mid(17, 2), (QList<QByteArray>{"1", "42"}));
}

// A file of characters with one the font cannot draw: refused for the pair
// list and for pairs by difficulty alike, with nothing printed or written.
TEST_F(BatchFaultsTest, CharactersOfAFileTheFontCannotDrawAreRefused) {
  QTemporaryDir directory;
  ASSERT_TRUE(test::WriteAll(directory.filePath("chars.txt"), "ぬめあお\n😀\n"));
  const QString from = "@" + directory.filePath("chars.txt");
  const QStringList cases[] = {
      {"--list-pairs", "--from", from},
      {"--difficulty", "hard", "--from", from, "--out", directory.filePath("pages")},
  };
  for (const QStringList& arguments : cases) {
    SCOPED_TRACE(arguments.join(' ').toStdString());
    const Finished run = Run(arguments);
    ASSERT_TRUE(run.normalExit);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, UsageErrorLines(batch_messages::NoGlyph("Unifont", 0x1F600)));
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(Entries(directory.path()), QStringList{"chars.txt"});
  }
}

}  // namespace
}  // namespace kestrune
