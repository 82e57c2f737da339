// kestrune-batch runs started at once into one directory, as cron and a hand
// run or `parallel` start them: each takes a second of its own, none
// stops for another's pages, and each key names exactly its own pages.
#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QProcess>
#include <QThread>
#include <array>
#include <set>

#include "batch/batch_messages.h"
#include "batch_fault_fixture.h"

namespace kestrune {
namespace {

using test::Entries;
using test::ReadAll;

constexpr int kTimeoutMs = 120'000;
constexpr int kRunsAtOnce = 8;
constexpr int kRepetitions = 20;
constexpr int kPagesEach = 4;

// Sleeps until just past the start of the next second, so that runs started
// now begin within the same second and would take the same names.
void WaitForANewSecond() {
  const QTime now = QTime::currentTime();
  QThread::msleep(static_cast<unsigned long>(1000 - now.msec() + 20));
}

// The files a key names: its pages and, with answer pages, theirs.
std::set<QString> FilesOfKey(const QByteArray& key) {
  std::set<QString> files;
  QStringList lines = QString::fromUtf8(key).split("\r\n", Qt::SkipEmptyParts);
  if (!lines.isEmpty()) lines.removeFirst();  // the header
  for (const QString& line : lines) {
    const QStringList fields = line.split(u',');
    if (fields.size() != 14) continue;
    files.insert(fields[0]);
    if (!fields[13].isEmpty()) files.insert(fields[13]);
  }
  return files;
}

TEST_F(BatchFaultsTest, BatchesStartedAtOnceIntoOneFolderAllSucceedWithSecondsOfTheirOwn) {
  const struct {
    const char* what;
    QStringList arguments;
    int filesPerPage;
    QString prefix;
  } cases[] = {
      {"pages", {}, 1, "kestrune"},
      {"one shared --name", {"--name", "drill-"}, 1, "drill-"},
      {"answer pages", {"--answers"}, 2, "kestrune"},
      {"PNG pages", {"--format", "png"}, 1, "kestrune"},
  };
  // The cases take turns, so that each meets the others' leftovers of no
  // kind and every repetition starts its runs within one second.
  for (int repetition = 0; repetition < kRepetitions; ++repetition) {
    const auto& row = cases[static_cast<std::size_t>(repetition) % std::size(cases)];
    SCOPED_TRACE(std::string(row.what) + ", repetition " + std::to_string(repetition + 1));
    QTemporaryDir directory;
    const QString pages = directory.filePath("pages");
    std::array<QProcess, kRunsAtOnce> processes;
    std::array<QString, kRunsAtOnce> keys;
    WaitForANewSecond();
    for (std::size_t i = 0; i < processes.size(); ++i) {
      keys[i] = directory.filePath(QStringLiteral("k%1.csv").arg(i + 1));
      program.Prepare(processes[i], {row.arguments + QStringList{"--count", QString::number(kPagesEach), "--out", pages,
                                                                 "--key", keys[i], "--quiet"}});
      processes[i].start();
    }
    std::set<QString> listed;
    std::set<QString> seconds;
    for (std::size_t i = 0; i < processes.size(); ++i) {
      SCOPED_TRACE("run " + std::to_string(i + 1));
      ASSERT_TRUE(processes[i].waitForFinished(kTimeoutMs)) << "hung";
      ASSERT_EQ(processes[i].exitStatus(), QProcess::NormalExit) << "killed";
      EXPECT_EQ(processes[i].exitCode(), 0) << processes[i].readAllStandardError().toStdString();
      const std::set<QString> own = FilesOfKey(ReadAll(keys[i]));
      EXPECT_EQ(own.size(), static_cast<std::size_t>(kPagesEach * row.filesPerPage));
      std::set<QString> ownSeconds;
      for (const QString& file : own) {
        EXPECT_TRUE(listed.insert(file).second) << file.toStdString() << " is in two keys";
        ownSeconds.insert(file.mid(row.prefix.size(), kOutputSecondDigits));
      }
      EXPECT_EQ(ownSeconds.size(), 1U) << "one run's pages under two seconds";
      seconds.insert(ownSeconds.begin(), ownSeconds.end());
    }
    EXPECT_EQ(seconds.size(), static_cast<std::size_t>(kRunsAtOnce));
    const QStringList written = Entries(pages);
    EXPECT_EQ(std::set<QString>(written.begin(), written.end()), listed) << "a file no key names, or a key's missing";
  }
}

// A page's name taken during the run by what no batch made (a directory
// here): the run stops with status 1 and says what holds the name and whose.
TEST_F(BatchFaultsTest, ANameTakenMidRunIsReportedWithWhatHoldsIt) {
  QTemporaryDir directory;
  const QString pages = directory.filePath("pages");
  QProcess process;
  program.Prepare(process,
                  {{"--count", "300", "--size", "1024", "--jobs", "1", "--out", pages, "--quiet"}, out.path()});
  process.start();
  // The first page's name is claimed before any page is drawn: it carries the run's second.
  QString first;
  for (int wait = 0; wait < 2000 && first.isEmpty(); ++wait) {
    const QStringList names = Entries(pages);
    if (!names.isEmpty()) first = names.front();
    QThread::msleep(5);
  }
  ASSERT_FALSE(first.isEmpty()) << "no page appeared";
  const QString last = pages + u'/' + QString(first).replace("-0001.jpg", "-0300.jpg");
  ASSERT_TRUE(QDir().mkdir(last));
  const Finished run = WaitForEnd(process, kTimeoutMs);
  ASSERT_TRUE(run.normalExit);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, ErrorLine(batch_messages::NameHeld(last, S_IFDIR, geteuid())));
  EXPECT_EQ(PageFiles(pages).size(), 299);
}

}  // namespace
}  // namespace kestrune
