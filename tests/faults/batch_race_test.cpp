// Two kestrune-batch runs started in the same second into one directory race
// for the same names. Neither replaces the other's pages: one of them stops
// before it starts or fails where it meets the other's page, and every key
// row names a page that is there and is the page of that key's seed.
#include <gmock/gmock.h>

#include <QProcess>
#include <QThread>
#include <array>

#include "batch_fault_fixture.h"

namespace kestrune {
namespace {

using test::Entries;
using test::ReadAll;

constexpr int kTimeoutMs = 120'000;
constexpr int kAttempts = 5;

// Sleeps until just past the start of the next second, so that runs started
// now begin within the same second and take the same names.
void WaitForANewSecond() {
  const QTime now = QTime::currentTime();
  QThread::msleep(static_cast<unsigned long>(1000 - now.msec() + 20));
}

TEST_F(BatchFaultsTest, RacingRunsNeverReplaceEachOthersPagesAndTheirKeysAgreeWithThePagesLeft) {
  const struct {
    const char* what;
    std::array<QStringList, 2> runs;
  } cases[] = {
      {"three pages each, other seeds and pairs",
       {QStringList{"--count", "3", "--seed", "1"}, QStringList{"--count", "3", "--seed", "2", "--pair", "colon"}}},
      {"two hundred pages each",
       {QStringList{"--count", "200", "--seed", "1"}, QStringList{"--count", "200", "--seed", "2"}}},
  };
  ExpectedPages expected;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    bool raced = false;
    for (int attempt = 0; attempt < kAttempts && !raced; ++attempt) {
      QTemporaryDir directory;
      std::array<QProcess, 2> processes;
      std::array<QString, 2> keys;
      WaitForANewSecond();
      for (std::size_t i = 0; i < 2; ++i) {
        keys[i] = directory.filePath(QStringLiteral("k%1.csv").arg(i + 1));
        program.Prepare(processes[i], {row.runs[i] + QStringList{"--out", directory.path(), "--key", keys[i]}});
        processes[i].start();
      }
      std::array<int, 2> exitCodes{};
      for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(processes[i].waitForFinished(kTimeoutMs)) << "run " << i + 1 << " hung";
        ASSERT_EQ(processes[i].exitStatus(), QProcess::NormalExit) << "run " << i + 1 << " was killed";
        exitCodes[i] = processes[i].exitCode();
        EXPECT_THAT(exitCodes[i], testing::AnyOf(0, 1, 2)) << processes[i].readAllStandardError().toStdString();
      }

      // Every page there is listed by exactly one key and is that key's page.
      std::set<QString> listed;
      for (std::size_t i = 0; i < 2; ++i) {
        // A run that stopped before its first page (status 2) wrote no key.
        if (exitCodes[i] == 2) {
          EXPECT_FALSE(QFileInfo::exists(keys[i]));
          continue;
        }
        for (const QString& page : CheckKeyAgainstPages(ReadAll(keys[i]), directory.path(), expected)) {
          EXPECT_TRUE(listed.insert(page).second) << page.toStdString() << " is in both keys";
        }
      }
      const QStringList pages = PageFiles(directory.path());
      EXPECT_EQ(listed, std::set<QString>(pages.begin(), pages.end()));
      EXPECT_EQ(Entries(directory.path()).size(), pages.size() + (exitCodes[0] != 2) + (exitCodes[1] != 2))
          << "a temporary file was left behind";

      // The same names were at stake when both counted from the same second;
      // then at most one of them can have made all its pages.
      const int count = row.runs[0][1].toInt();
      raced = pages.size() < 2 * count;
      if (raced) {
        EXPECT_LE(pages.size(), count);
        EXPECT_FALSE(exitCodes[0] == 0 && exitCodes[1] == 0);
      }
    }
    // A loaded machine may start them seconds apart: nothing was tested, nothing failed.
    if (!raced) GTEST_SKIP() << "the runs never started in the same second";
  }
}

}  // namespace
}  // namespace kestrune
