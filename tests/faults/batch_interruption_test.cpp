// kestrune-batch stopped from outside: SIGINT and SIGTERM let it finish the
// pages in hand and write the key, and end a wait for a FIFO's reader;
// SIGKILL leaves no stray file. And a count
// of 2^31 - 1 starts at once without growing.
#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "batch/batch_messages.h"
#include "batch_fault_fixture.h"

namespace kestrune {
namespace {

using test::Entries;
using test::ReadAll;
using test::WriteAll;

constexpr int kTimeoutMs = 120'000;

// Resident memory of a process, in KiB; -1 when it cannot be read.
long ResidentKiB(qint64 pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  }
  return -1;
}

class InterruptionTest : public BatchFaultsTest {
 protected:
  // Starts a batch and waits for the first page.
  void Start(const QStringList& arguments) {
    program.Prepare(process, {arguments, out.path()});
    process.start();
    ASSERT_TRUE(process.waitForStarted());
  }

  // Waits until the directory holds `pages` pages more than `before`; false
  // when the batch ended first or the time ran out.
  bool WaitForPages(qsizetype pages, qsizetype before = 0) {
    QElapsedTimer waited;
    waited.start();
    while (PageFiles(out.path()).size() < before + pages) {
      if (process.state() != QProcess::Running || waited.elapsed() > kTimeoutMs) return false;
      QThread::msleep(10);
    }
    return true;
  }

  Finished SignalAndWait(int signal) {
    // A process that has ended has no id, and kill(0) would signal the test's own group.
    if (const auto pid = static_cast<pid_t>(process.processId()); pid > 0) kill(pid, signal);
    return WaitForEnd(process, kTimeoutMs);
  }

  QProcess process;
};

TEST_F(InterruptionTest, SigintAndSigtermFinishThePagesInHandAndWriteTheKey) {
  const struct {
    const char* what;
    int signal;
    bool overwrite;  // older files under every name, replaced as the batch goes
    QStringList arguments;
  } cases[] = {
      {"SIGINT", SIGINT, false, {"--count", "100000", "--jobs", "2"}},
      {"SIGTERM", SIGTERM, false, {"--count", "100000", "--jobs", "2"}},
      {"SIGINT with --overwrite", SIGINT, true, {"--count", "400", "--size", "1024", "--jobs", "1", "--overwrite"}},
  };
  ExpectedPages expected;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    for (const QString& entry : Entries(out.path())) QFile::remove(out.filePath(entry));
    std::map<QString, QByteArray> older;
    if (row.overwrite) {
      const QDateTime now = QDateTime::currentDateTime();
      for (std::int32_t index = 0; index < 400; ++index) {
        for (const QString& path : BatchPathsBetween(out.path(), now, now.addSecs(5), index, 400)) {
          older[path] = "older " + path.toUtf8();
          ASSERT_TRUE(WriteAll(path, older[path]));
        }
      }
    }
    const QString key = out.filePath("key.csv");
    Start(row.arguments + QStringList{"--out", out.path(), "--seed", "5", "--key", key});
    const auto newPages = [&] {
      qsizetype count = 0;
      for (const QString& page : PageFiles(out.path())) {
        const auto old = older.find(out.filePath(page));
        count += old == older.end() || ReadAll(old->first) != old->second;
      }
      return count;
    };
    QElapsedTimer waited;
    waited.start();
    while (newPages() < 3 && process.state() == QProcess::Running && waited.elapsed() < kTimeoutMs) QThread::msleep(10);
    const Finished run = SignalAndWait(row.signal);
    ASSERT_TRUE(run.normalExit) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 128 + row.signal);

    const std::set<QString> listed = CheckKeyAgainstPages(ReadAll(key), out.path(), expected);
    const QString total = row.overwrite ? "400" : "100000";
    EXPECT_EQ(run.err, ErrorLine(batch_messages::Interrupted(listed.size(), total.toULongLong())));
    EXPECT_GE(listed.size(), 3u);
    EXPECT_LT(listed.size(), row.overwrite ? 400u : 100000u);
    // Pages not listed are the older files, untouched; nothing else is there.
    for (const QString& page : PageFiles(out.path())) {
      if (listed.contains(page)) continue;
      const auto old = older.find(out.filePath(page));
      ASSERT_NE(old, older.end()) << "a page not in the key: " << page.toStdString();
      EXPECT_EQ(ReadAll(old->first), old->second) << page.toStdString();
    }
    EXPECT_EQ(Entries(out.path()).size(), PageFiles(out.path()).size() + 1) << "a temporary file was left behind";
  }
}

// A key or PDF written into a FIFO waits for its reader, and for room as the
// reader reads: a signal then ends the wait and the run, with the usual
// message and status, rather than leaving it blocked for a second signal to
// kill without a word. The pages made are kept.
TEST_F(InterruptionTest, ASignalEndsAWaitForTheReaderOfAFifo) {
  const struct {
    const char* what;
    int signal;
    QStringList arguments;  // the FIFO's name follows
    std::int32_t pages;
    bool readerOpens;  // one opens the FIFO and never reads: the pipe fills
  } cases[] = {
      {"a key with no reader", SIGINT, {"--count", "3", "--key"}, 3, false},
      {"a key too long for the pipe, never read", SIGTERM, {"--count", "1500", "--key"}, 1500, true},
      {"a PDF with no reader", SIGTERM, {"--count", "3", "--pdf"}, 3, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    for (const QString& entry : Entries(out.path())) QFile::remove(out.filePath(entry));
    QTemporaryDir elsewhere;
    const QString fifo = elsewhere.filePath("fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int reader = row.readerOpens ? open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK) : -1;
    Start(QStringList{"--out", out.path()} + row.arguments + QStringList{fifo});
    const bool allPages = WaitForPages(row.pages);
    QThread::msleep(300);  // into the wait, which follows the pages
    const Finished run = SignalAndWait(row.signal);
    if (reader >= 0) close(reader);
    ASSERT_TRUE(allPages) << run.err.toStdString();
    ASSERT_TRUE(run.normalExit) << "killed: the signal did not end the wait";
    EXPECT_EQ(run.exitCode, 128 + row.signal);
    const auto pages = static_cast<std::size_t>(row.pages);
    EXPECT_EQ(run.err, ErrorLine(batch_messages::Interrupted(pages, pages)));
    EXPECT_EQ(PageFiles(out.path()).size(), row.pages);
    EXPECT_EQ(Entries(out.path()).size(), row.pages) << "a temporary file was left behind";
    struct stat status {};
    ASSERT_EQ(lstat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
  }
}

// The output directory is held open from the start: renamed away mid-run,
// with a link to another place or a new directory put under its name, it
// still gets every page, and the key names them there.
TEST_F(InterruptionTest, AnOutputDirectoryExchangedMidRunKeepsGettingThePages) {
  constexpr int kMorePagesWaitMs = 30'000;
  for (const bool link : {true, false}) {
    SCOPED_TRACE(link ? "a link put under its name" : "a new directory put under its name");
    QTemporaryDir base;
    QTemporaryDir elsewhere;
    const QString pages = base.filePath("pages");
    const QString moved = base.filePath("moved");
    const QString key = base.filePath("key.csv");
    ASSERT_TRUE(QDir().mkdir(pages));
    Start({"--count", "100000", "--jobs", "2", "--out", pages, "--seed", "3", "--key", key});
    const auto waitFor = [&](const QString& directory, qsizetype count, int timeoutMs) {
      QElapsedTimer waited;
      waited.start();
      while (PageFiles(directory).size() < count) {
        if (process.state() != QProcess::Running || waited.elapsed() > timeoutMs) return false;
        QThread::msleep(10);
      }
      return true;
    };
    ASSERT_TRUE(waitFor(pages, 5, kTimeoutMs));
    ASSERT_TRUE(QDir().rename(pages, moved));
    const qsizetype before = PageFiles(moved).size();
    ASSERT_TRUE(link ? QFile::link(elsewhere.path(), pages) : QDir().mkdir(pages));
    const bool more = waitFor(moved, before + 20, kMorePagesWaitMs);
    const Finished run = SignalAndWait(SIGINT);
    ASSERT_TRUE(run.normalExit) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 130);
    EXPECT_TRUE(more) << "pages stopped coming into the directory the run started with";
    EXPECT_TRUE(Entries(elsewhere.path()).isEmpty()) << "pages went through the link";
    if (!link) {
      EXPECT_TRUE(Entries(pages).isEmpty()) << "pages went into the new directory";
    }
    ExpectedPages expected;
    const std::set<QString> listed = CheckKeyAgainstPages(ReadAll(key), moved, expected);
    EXPECT_EQ(listed.size(), static_cast<std::size_t>(PageFiles(moved).size()));
    EXPECT_EQ(Entries(moved), PageFiles(moved)) << "a temporary file was left behind";
  }
}

// Without --overwrite a page has no name until it is whole, so even a kill
// that cannot be caught leaves only whole pages.
TEST_F(InterruptionTest, SigkillLeavesOnlyWholePages) {
  ExpectedPages expected;
  Start({"--count", "100000", "--jobs", "2", "--out", out.path(), "--seed", "9"});
  ASSERT_TRUE(WaitForPages(5));
  const Finished run = SignalAndWait(SIGKILL);
  EXPECT_FALSE(run.normalExit);
  const QStringList pages = PageFiles(out.path());
  EXPECT_EQ(Entries(out.path()), pages) << "a temporary file was left behind";
  for (const QString& page : pages) {
    EXPECT_TRUE(ReadAll(out.filePath(page)) == expected.Page({"ぬ", "め"}, 512, 9, PageIndexOf(page)))
        << page.toStdString();
  }
}

// The largest count is planned without holding anything per page: it starts
// at once, and making pages does not grow it. A leak check, not a
// measurement: a 1024 × 1024 page kept per page would grow it by 4 MiB a page;
// the allowance covers allocator and sanitizer caches.
TEST_F(InterruptionTest, TheLargestCountStartsAtOnceAndStaysFlat) {
  constexpr long kAllowedGrowthKiB = 512 * 1024;
  Start({"--count", "2147483647", "--size", "1024", "--jobs", "2", "--out", out.path(), "--no-room-check"});
  ASSERT_TRUE(WaitForPages(20)) << process.readAllStandardError().toStdString();
  const long early = ResidentKiB(process.processId());
  const qsizetype earlyPages = PageFiles(out.path()).size();
  ASSERT_TRUE(WaitForPages(300, earlyPages));
  const long late = ResidentKiB(process.processId());
  std::cout << "resident memory after " << earlyPages << " pages: " << early << " KiB, after "
            << PageFiles(out.path()).size() << ": " << late << " KiB\n";
  const Finished run = SignalAndWait(SIGINT);
  ASSERT_TRUE(run.normalExit) << run.err.toStdString();
  EXPECT_EQ(run.exitCode, 130);
  EXPECT_EQ(run.err,
            ErrorLine(batch_messages::Interrupted(static_cast<std::size_t>(PageFiles(out.path()).size()), 2147483647)));
  ASSERT_GT(early, 0);
  EXPECT_LT(late - early, kAllowedGrowthKiB);
}

}  // namespace
}  // namespace kestrune
