/*
 * Checks that an output path is the directory text, a slash and a name made from the time to the
 * second. The directory is taken literally: spaces stay, a trailing slash is doubled, and an empty
 * one adds no slash.
 */
#include "files/output_path.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(OutputPath, JoinsDirectoryTextAndTheSecondsName) {
  const QDateTime march3{QDate(2026, 3, 3), QTime(9, 5, 7)};
  // The 999 milliseconds must be dropped, not rounded up into the new year.
  const QDateTime lateDecember{QDate(2025, 12, 31), QTime(23, 59, 59, 999)};
  const struct {
    QString directory;
    QDateTime time;
    QString expected;
  } cases[] = {
      {"", march3, "kestrune0303090507.jpg"},
      {"/home/user/psp", march3, "/home/user/psp/kestrune0303090507.jpg"},
      {"/home/user/psp/", march3, "/home/user/psp//kestrune0303090507.jpg"},
      {"/", march3, "//kestrune0303090507.jpg"},
      {" spaced ", lateDecember, " spaced /kestrune1231235959.jpg"},
      {"relative", QDateTime{QDate(2026, 1, 2), QTime(0, 0, 0)}, "relative/kestrune0102000000.jpg"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(MakeOutputPath(row.directory, row.time), row.expected) << row.directory.toStdString();
  }
}

TEST(OutputPath, ClockVersionUsesTheLocalTimeNow) {
  // The clock may pass into the next second during the call, so either reading around it is
  // accepted.
  const QDateTime before = QDateTime::currentDateTime();
  const QString path = MakeOutputPath("dir");
  const QDateTime after = QDateTime::currentDateTime();
  EXPECT_TRUE(path == MakeOutputPath("dir", before) || path == MakeOutputPath("dir", after)) << path.toStdString();
}

}  // namespace
}  // namespace kestrune
