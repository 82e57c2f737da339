/*
 * Checks how a batch finds a start time whose file names are still unused. FirstFreeSecond is
 * tried on plain sets of taken seconds, with no disk involved. FreeStartTime is then run on real
 * temporary directories, a fresh one for each row, filled with files or subdirectories first. Its
 * result is compared with the start time moved on by a number of seconds, where zero means the
 * first choice stands.
 */
#include "files/free_second.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "support/files.h"
#include "support/qstring_printer.h"

namespace kestrune {
namespace {

// The year is fixed because the taken strings carry none; a case that crosses into 2027 has to
// spell out its expected time itself.
QDateTime At(int month, int day, int hour, int minute, int second) {
  return {QDate(2026, month, day), QTime(hour, minute, second)};
}

TEST(FreeSecond, TheFirstSecondNotTakenIsFree) {
  const struct {
    const char* what;
    // Month, day, hour, minute and second in two digits each. In the run of seconds, 07, 08 and 09
    // are taken and so is 11, so the search stops in the gap at 10.
    QSet<QString> taken;
    QDateTime from;
    QDateTime expected;
  } cases[] = {
      {"nothing taken", {}, At(3, 3, 9, 5, 7), At(3, 3, 9, 5, 7)},
      {"only other seconds", {"0303090506", "0303090508"}, At(3, 3, 9, 5, 7), At(3, 3, 9, 5, 7)},
      {"a run of seconds",
       {"0303090507", "0303090508", "0303090509", "0303090511"},
       At(3, 3, 9, 5, 7),
       At(3, 3, 9, 5, 10)},
      {"over a minute and an hour", {"0303095959", "0303100000"}, At(3, 3, 9, 59, 59), At(3, 3, 10, 0, 1)},
      {"into the new year", {"1231235959"}, At(12, 31, 23, 59, 59), QDateTime(QDate(2027, 1, 1), QTime(0, 0))},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(FirstFreeSecond(row.taken, row.from), row.expected);
  }
}

// One reading of the directory: the names of this batch's shape and prefix
// rule seconds out, names of other batches do not, and the key or the PDF
// counts where it lies in the output directory.
TEST(FreeSecond, TheBatchMovesPastTheSecondsItsNamesAreTakenIn) {
  const QDateTime start = At(12, 25, 5, 36, 34);
  const struct {
    const char* what;
    // A count of 1 uses the bare name, a larger one adds a page number. With 5 pages, -0005 blocks
    // its second, but -0006 and the bare name do not.
    std::int32_t count;
    QStringList files;       // in the output directory
    QStringList otherFiles;  // the key and the PDF, relative to the output directory
    QString prefix;
    int secondsLater;
  } cases[] = {
      {"an empty directory", 5, {}, {}, "kestrune", 0},
      {"one page of the batch's shape taken", 5, {"kestrune1225053634-0005.jpg"}, {}, "kestrune", 1},
      {"two seconds taken", 5, {"kestrune1225053634-0001.jpg", "kestrune1225053635-0003.jpg"}, {}, "kestrune", 2},
      {"a later second taken, not the first", 5, {"kestrune1225053635-0001.jpg"}, {}, "kestrune", 0},
      {"a page of another count", 5, {"kestrune1225053634.jpg", "kestrune1225053634-0006.jpg"}, {}, "kestrune", 0},
      {"a page of another prefix", 5, {"kestrune1225053634-0001.jpg"}, {}, "drill", 0},
      {"a page of that prefix", 5, {"drill1225053634-0001.jpg"}, {}, "drill", 1},
      {"a directory under a page's name", 1, {"kestrune1225053634.jpg/"}, {}, "kestrune", 1},
      {"the key named as a page", 1, {}, {"kestrune1225053634.jpg"}, "kestrune", 1},
      {"the key named as a page elsewhere", 1, {"elsewhere/"}, {"elsewhere/kestrune1225053634.jpg"}, "kestrune", 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    QTemporaryDir directory;
    for (const QString& file : row.files) {
      // A trailing slash in the row asks for a directory instead of a file.
      ASSERT_TRUE(file.endsWith(u'/') ? QDir(directory.path()).mkdir(file)
                                      : test::WriteAll(directory.filePath(file), "older"));
    }
    const PageNames pages{directory.path(), start, row.count, row.prefix};
    QStringList otherFiles;
    for (const QString& file : row.otherFiles) otherFiles << directory.filePath(file);
    EXPECT_EQ(FreeStartTime(pages, otherFiles), start.addSecs(row.secondsLater));
  }
}

TEST(FreeSecond, AMissingDirectoryHasEveryNameFree) {
  QTemporaryDir directory;
  const QDateTime start = At(3, 3, 9, 5, 7);
  // The directory is never created, so failing to list it must count as nothing taken.
  EXPECT_EQ(FreeStartTime({directory.filePath("made/later"), start, 1}, {}), start);
}

}  // namespace
}  // namespace kestrune
