// kestrune-batch where the room runs short: a batch that cannot fit is
// refused before anything is written, saying what it needs and what is free.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "batch_fault_fixture.h"

namespace kestrune {
namespace {

constexpr int kRunTimeoutMs = 120'000;

// Runs the batch where `directory` is a file system of 16 MiB of its own,
// mounted in a mount namespace that a user namespace lets any user make. Says
// on standard error what the run left there. Status 99: no such namespace.
Finished RunOnSmallFileSystem(const test::BatchProgram& program, const QString& directory,
                              const QStringList& arguments) {
  QProcess process;
  program.Prepare(process, {arguments});
  const QString script = QStringLiteral(
      "directory=$1; shift\n"
      "mount -t tmpfs -o size=16m tmpfs \"$directory\" 2>/dev/null || exit 99\n"
      "\"$@\"; status=$?\n"
      "left=$(ls -A \"$directory\"); [ -z \"$left\" ] || echo \"left: $left\" >&2\n"
      "exit $status\n");
  process.setArguments(
      QStringList{"--user", "--map-root-user", "--mount", "sh", "-c", script, "sh", directory, process.program()} +
      process.arguments());
  process.setProgram("unshare");
  process.start();
  return WaitForEnd(process, kRunTimeoutMs);
}

TEST_F(BatchFaultsTest, ABatchThatCannotFitStopsBeforeAnyPageWithBothFigures) {
  const QString small = out.filePath("small");
  ASSERT_TRUE(QDir().mkdir(small));
  const QString elsewhere = out.filePath("elsewhere");
  const struct {
    const char* what;
    QStringList arguments;
    QString shortOf;  // where the message says room is short
  } cases[] = {
      {"pages", {"--count", "1000", "--size", "1024", "--out", small + "/b1"}, small + "/b1"},
      {"answer pages", {"--count", "40", "--size", "1024", "--answers", "--out", small}, small},
      {"PNG pages", {"--count", "5000", "--size", "1024", "--format", "png", "--out", small}, small},
      {"worksheets", {"--count", "20000", "--size", "1024", "--pdf", small + "/sheets.pdf"}, small},
      // The pages fit where they go; their key does not.
      {"the key", {"--count", "400000", "--size", "64", "--out", elsewhere, "--key", small + "/key.csv"}, small},
  };
  const QRegularExpression message(
      "^kestrune-batch: not enough room in '(.*)': the batch needs about ([0-9.]+) MiB, ([0-9.]+) MiB is free\\n$");
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    const Finished run = RunOnSmallFileSystem(program, small, row.arguments);
    ASSERT_TRUE(run.normalExit);
    if (run.exitCode == 99) GTEST_SKIP() << "no user namespace here to mount a small file system in";
    EXPECT_EQ(run.exitCode, 2);
    const QRegularExpressionMatch said = message.match(run.err);
    ASSERT_TRUE(said.hasMatch()) << run.err.toStdString();
    EXPECT_EQ(said.captured(1), row.shortOf);
    EXPECT_GT(said.captured(2).toDouble(), said.captured(3).toDouble());
    EXPECT_LE(said.captured(3).toDouble(), 16.0);
    EXPECT_FALSE(QFileInfo::exists(elsewhere)) << "the pages' directory was made";
  }
  // Asked to go on all the same, it writes until the room runs out.
  const Finished anyway =
      RunOnSmallFileSystem(program, small, {"--count", "1000", "--size", "1024", "--out", small, "--no-room-check"});
  EXPECT_EQ(anyway.exitCode, 1);
  EXPECT_TRUE(anyway.err.contains(": No space left on device\n")) << anyway.err.toStdString();
  EXPECT_TRUE(anyway.err.contains("\nleft: kestrune")) << "no page was written";
}

}  // namespace
}  // namespace kestrune
