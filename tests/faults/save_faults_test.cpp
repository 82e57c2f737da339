#include <gmock/gmock.h>

#include <sys/file.h>
#include <QButtonGroup>
#include <QProcess>
#include <limits>
#include <map>

#include "fault_paths.h"
#include "mainform1/form_fixture.h"
#include "planted_links.h"
#include "support/files.h"

namespace kestrune {
namespace {

using test::Entries;
using test::ReadAll;
using test::WriteAll;

using testing::Contains;

class SaveFaultsTest : public FormTest {
 protected:
  // Presses Generate and returns every path its file may have been named.
  QStringList GenerateNamingPaths(const QString& directory) {
    const QDateTime from = QDateTime::currentDateTime();
    Generate();
    return OutputPathsBetween(directory, from, QDateTime::currentDateTime());
  }

  // A failed save keeps the page just drawn in the preview.
  void ExpectDrawnPageKept() {
    ASSERT_EQ(Page().size(), QSize(512, 512));
    QImage white(Page().size(), Page().format());
    white.fill(Qt::white);
    EXPECT_NE(Page(), white);
  }
};

TEST_F(SaveFaultsTest, AnOutputDirectoryThatCannotHoldTheFileIsReportedWithItsPath) {
  QString removedDirectory;
  {
    QTemporaryDir removed;
    removedDirectory = removed.path();
  }
  const QString plainFile = outputDir.filePath("plain-file");
  ASSERT_TRUE(WriteAll(plainFile, "not a directory"));
  const struct {
    const char* what;
    QString directory;
  } cases[] = {
      {"a removed temporary directory", removedDirectory},
      {"a regular file", plainFile},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    errors.clear();
    form.Edit1->setText(row.directory);
    const QStringList paths = GenerateNamingPaths(row.directory);
    ASSERT_EQ(errors.size(), 1u);
    QStringList boxTexts;
    for (const QString& path : paths) boxTexts << CannotCreateBox(path);
    EXPECT_THAT(boxTexts, Contains(errors[0]));
    ExpectDrawnPageKept();
  }
  EXPECT_FALSE(QFileInfo::exists(removedDirectory));
  EXPECT_EQ(ReadAll(plainFile), "not a directory");
  EXPECT_EQ(Entries(outputDir.path()), QStringList{"plain-file"});
}

// The name is taken for every second the Generate may run in, each directory
// holding a file of its own that must survive.
TEST_F(SaveFaultsTest, AnOutputNameTakenByADirectoryIsReportedAndTheDirectoryUntouched) {
  const QDateTime now = QDateTime::currentDateTime();
  const QStringList taken = OutputPathsBetween(outputDir.path(), now, now.addSecs(30));
  for (const QString& path : taken) {
    ASSERT_TRUE(QDir().mkdir(path));
    ASSERT_TRUE(WriteAll(path + "/inside", path.toUtf8()));
  }
  TypeOutputDirectory();
  const QStringList paths = GenerateNamingPaths(outputDir.path());
  ASSERT_EQ(errors.size(), 1u);
  QStringList boxTexts;
  for (const QString& path : paths) boxTexts << CannotCreateBox(path);
  EXPECT_THAT(boxTexts, Contains(errors[0]));
  ExpectDrawnPageKept();
  for (const QString& path : taken) {
    EXPECT_TRUE(QFileInfo(path).isDir()) << path.toStdString();
    EXPECT_EQ(Entries(path), QStringList{"inside"}) << path.toStdString();
    EXPECT_EQ(ReadAll(path + "/inside"), path.toUtf8());
  }
  EXPECT_EQ(Entries(outputDir.path()).size(), taken.size()) << "a temporary file was left behind";
}

// A link planted under every name the Generate may take: the page replaces
// the link as a name and nothing is written through it, so the file it points
// to stays as it was and a dangling one creates nothing outside the directory.
TEST_F(SaveFaultsTest, ALinkAtTheOutputNameIsReplacedAsANameAndItsTargetUntouched) {
  for (const LinkCase& row : kLinkCases) {
    SCOPED_TRACE(row.what);
    errors.clear();
    QTemporaryDir directory;
    const PlantedLinks links(directory.path(), row.targetExists, 30);
    ASSERT_TRUE(links.Planted());
    form.Edit1->setText(directory.path());
    const QStringList paths = GenerateNamingPaths(directory.path());
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    const QStringList replaced = links.ReplacedByPages(512);
    ASSERT_EQ(replaced.size(), 1);
    EXPECT_TRUE(paths.contains(replaced[0])) << replaced[0].toStdString();
    links.ExpectNothingWrittenThrough();
  }
}

// What saves killed on the way left in the output directory goes before the
// first save into it; a save still holding its file, another program's
// names and whole pages stay.
TEST_F(SaveFaultsTest, WhatKilledSavesLeftIsRemovedBeforeTheFirstSaveIntoADirectory) {
  const std::map<QString, QByteArray> strays{
      {"kestrune0303090507.jpg.kestrune-Ab12Cd", "half a page"},
      {"kestrune0303090508.jpg", ""},  // a name claimed, never written
  };
  const std::map<QString, QByteArray> kept{
      {"kestrune0303090509.jpg", "a whole page"},
      {"kestrune0303090510.jpg.kestrune-Held01", "being written"},
      {"notes.txt.kestrune-Ab12Cd", "another program's"},
      {"kestrune-0303.jpg", ""},
  };
  for (const auto& [name, bytes] : strays) ASSERT_TRUE(WriteAll(outputDir.filePath(name), bytes));
  for (const auto& [name, bytes] : kept) ASSERT_TRUE(WriteAll(outputDir.filePath(name), bytes));
  QFile held(outputDir.filePath("kestrune0303090510.jpg.kestrune-Held01"));
  ASSERT_TRUE(held.open(QIODevice::ReadOnly));
  ASSERT_EQ(flock(held.handle(), LOCK_EX), 0);

  TypeOutputDirectory();
  const QStringList paths = GenerateNamingPaths(outputDir.path());
  ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
  QStringList expected;
  for (const auto& [name, bytes] : kept) {
    expected << name;
    EXPECT_EQ(ReadAll(outputDir.filePath(name)), bytes);
  }
  const QStringList saved = SavedPages(outputDir.path());
  for (const QString& page : saved) {
    if (paths.contains(outputDir.filePath(page))) expected << page;
  }
  QStringList entries = Entries(outputDir.path());
  entries.sort();
  expected.sort();
  EXPECT_EQ(entries, expected);
  EXPECT_EQ(entries.size(), kept.size() + 1);
}

// Qt refuses a raster this large outright, as the system would refuse memory
// it does not have: the box says so, and the next Generate works.
TEST_F(SaveFaultsTest, APageThatCannotBeAllocatedIsReportedAndTheWindowStaysUsable) {
  TypeOutputDirectory();
  // No size chosen keeps the size of the last Generate, here an absurd one.
  QRadioButton* chosen = form.RadioGroup2->Items().front();
  chosen->group()->setExclusive(false);
  chosen->setChecked(false);
  chosen->group()->setExclusive(true);
  ASSERT_EQ(form.RadioGroup2->ItemIndex(), -1);
  form.pageWidth = form.pageHeight = std::numeric_limits<std::int32_t>::max();
  Generate();
  EXPECT_EQ(errors, std::vector<QString>{"メモリが足りません."});
  EXPECT_TRUE(SavedPages(outputDir.path()).isEmpty());

  errors.clear();
  form.RadioGroup2->SetItemIndex(0);
  Generate();
  EXPECT_TRUE(errors.empty());
  ExpectDrawnPageKept();
  EXPECT_EQ(SavedPages(outputDir.path()).size(), 1);
}

// The file-size limit stands in for a full disk: the page's bytes stop
// part-way. The file of that name from earlier stays as it was, byte for byte.
TEST(SizeLimitFaultTest, AWriteCutShortIsReportedWithThePathAndLeavesNothingHalfWritten) {
  const struct {
    const char* what;
    bool olderFiles;
  } cases[] = {
      {"no older file", false},
      {"an older file of the same name", true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    QTemporaryDir directory;
    const QDateTime from = QDateTime::currentDateTime();
    // Older files for every second the child may press Generate in.
    std::map<QString, QByteArray> older;
    if (row.olderFiles) {
      for (const QString& path : OutputPathsBetween(directory.path(), from, from.addSecs(60))) {
        older[path] = "older picture " + path.toUtf8();
        ASSERT_TRUE(WriteAll(path, older[path]));
      }
    }
    const QStringList entriesBefore = Entries(directory.path());

    QProcess child;
    child.start(GENERATE_UNDER_SIZE_LIMIT, {"4096", directory.path()});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString shown = QString::fromUtf8(child.readAllStandardOutput());
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << "killed instead of reporting the error";
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();

    QStringList boxTexts;
    const QStringList paths = OutputPathsBetween(directory.path(), from, QDateTime::currentDateTime());
    for (const QString& path : paths) boxTexts << CannotWriteBox(path);
    EXPECT_THAT(boxTexts, Contains(shown));
    if (row.olderFiles) {
      const auto named = std::find(boxTexts.begin(), boxTexts.end(), shown);
      ASSERT_NE(named, boxTexts.end());
      ASSERT_TRUE(older.contains(paths[named - boxTexts.begin()])) << "pressed later than prepared for";
    }
    for (const auto& [path, bytes] : older) EXPECT_EQ(ReadAll(path), bytes) << path.toStdString();
    EXPECT_EQ(Entries(directory.path()), entriesBefore);
  }
}

}  // namespace
}  // namespace kestrune
