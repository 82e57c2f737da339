// kestrune-batch --pdf with little memory, and with many puzzles: the sheets
// are written out as they are made, so the memory a PDF takes does not grow
// with its puzzles, and running out of it is a message, never a crash.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "batch/batch_messages.h"
#include "batch_fault_fixture.h"
#include "support/poppler.h"
#include "support/sanitizer.h"

namespace kestrune {
namespace {

using test::Entries;

constexpr int kHangTimeoutMs = 120'000;

using test::kAddressSanitizer;

// Runs kestrune-batch from `directory` under `wrapper` (a command and its
// arguments, the program's following), killed when it does not end in time.
Finished RunWrapped(const test::BatchProgram& program, const QString& directory, const QStringList& arguments,
                    const QStringList& wrapper, const QStringList& environment = {}) {
  QProcess process;
  program.Prepare(process, {arguments, directory, {}, environment});
  process.setArguments(wrapper.mid(1) + QStringList{"--", process.program()} + process.arguments());
  process.setProgram(wrapper.front());
  process.start();
  return WaitForEnd(process, kHangTimeoutMs);
}

// The address space limited from too small for a sheet to enough for the
// whole PDF: every run ends by itself, with the whole PDF or the message and
// no PDF, never a stray temporary, and with its key once the pages began. The sanitizer's
// shadow memory cannot live under such a limit; there the sanitizer refuses
// every allocation of a page's raster instead.
TEST_F(BatchFaultsTest, RunningOutOfMemoryInThePdfIsAMessageNotACrash) {
  const QStringList arguments{"--count", "40", "--size", "1024",  "--seed", "3",
                              "--jobs",  "2",  "--pdf",  "x.pdf", "--key",  "k.csv"};
  if (kAddressSanitizer) {
    // The engine abandoned on the failure is left for the process's end.
    const Finished run =
        RunWrapped(program, out.path(), arguments, {"env"},
                   {"ASAN_OPTIONS=allocator_may_return_null=1:max_allocation_size_mb=3:detect_leaks=0"});
    ASSERT_TRUE(run.normalExit) << "killed: " << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.endsWith(ErrorLine(batch_messages::kOutOfMemory))) << run.err.toStdString();
    // No PDF and no stray: the key where the run got as far as its pages, nothing
    // where it ran out while the fonts were loaded, before any file was made.
    const QStringList left = Entries(out.path());
    EXPECT_TRUE(left.isEmpty() || left == QStringList{"k.csv"}) << left.join(' ').toStdString();
    return;
  }
  int outOfMemory = 0;
  int whole = 0;
  for (const int mebibytes : {72, 84, 96, 108, 120, 132, 160, 240}) {
    SCOPED_TRACE(std::to_string(mebibytes) + " MiB");
    for (const QString& entry : Entries(out.path())) QFile::remove(out.filePath(entry));
    const Finished run =
        RunWrapped(program, out.path(), arguments, {"prlimit", "--as=" + QString::number(mebibytes * 1024 * 1024)});
    ASSERT_TRUE(run.normalExit) << "killed: " << run.err.toStdString();
    if (run.exitCode == 127 && run.err.contains("error while loading shared libraries")) continue;  // never started
    // The key lists the puzzles delivered: with the PDF all of them, without it none.
    const qsizetype keyLines = test::ReadAll(out.filePath("k.csv")).count('\n');
    if (run.exitCode == 0) {
      EXPECT_EQ(keyLines, 41);
      ++whole;
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(test::PdfInfoField(out.filePath("x.pdf"), "Pages"), "45");
      EXPECT_EQ(Entries(out.path()), (QStringList{"k.csv", "x.pdf"}));
    } else {
      ++outOfMemory;
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.err, ErrorLine(batch_messages::kOutOfMemory));
      // Short before the fonts were loaded, nothing was made; else the key of no puzzle.
      const QStringList left = Entries(out.path());
      EXPECT_TRUE(left.isEmpty() || left == QStringList{"k.csv"}) << "a PDF or a temporary file was left";
      if (!left.isEmpty()) {
        EXPECT_EQ(keyLines, 1);
      }
    }
  }
  EXPECT_GT(outOfMemory, 0) << "no limit was tight enough to run out of memory";
  EXPECT_GT(whole, 0) << "no limit was loose enough for the PDF";
}

// The peak resident memory of a run, in kibibytes, as GNU time reports it.
std::optional<long> PeakKibibytes(const test::BatchProgram& program, const QString& directory,
                                  const QStringList& arguments) {
  const Finished run = RunWrapped(program, directory, arguments, {"/usr/bin/time", "-f", "peak %M"});
  if (!run.normalExit || run.exitCode != 0) return std::nullopt;
  const QRegularExpressionMatch peak =
      QRegularExpression("^peak (\\d+)$", QRegularExpression::MultilineOption).match(run.err);
  return peak.hasMatch() ? std::optional(peak.captured(1).toLong()) : std::nullopt;
}

// A PDF held whole in memory until it is saved grows by some 3 KiB a puzzle
// at 512 pixels: 18 MiB between these two counts.
TEST_F(BatchFaultsTest, ThePdfsMemoryDoesNotGrowWithItsPuzzles) {
  if (kAddressSanitizer) GTEST_SKIP() << "the sanitizer's own memory would hide the PDF's";
  constexpr int kPuzzles = 1500;
  constexpr long kMarginKibibytes = 8 * 1024;
  const auto peakOf = [&](int puzzles) {
    return PeakKibibytes(
        program, out.path(),
        {"--count", QString::number(puzzles), "--seed", "5", "--jobs", "4", "--pdf", "x.pdf", "--overwrite"});
  };
  const std::optional<long> few = peakOf(kPuzzles);
  const std::optional<long> many = peakOf(4 * kPuzzles);
  ASSERT_TRUE(few && many) << "the runs failed, or /usr/bin/time (Debian package time) is missing";
  EXPECT_EQ(test::PdfInfoField(out.filePath("x.pdf"), "Pages"), QString::number(4 * kPuzzles + 4 * kPuzzles / 8));
  EXPECT_LT(*many - *few, kMarginKibibytes)
      << *few << " KiB for " << kPuzzles << " puzzles, " << *many << " KiB for " << 4 * kPuzzles;
}

}  // namespace
}  // namespace kestrune
