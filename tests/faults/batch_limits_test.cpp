// kestrune-batch under limits the system may impose: few threads, little
// memory. It goes on with what it gets or ends with a message; it never
// hangs and never dies of a signal.
#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include "batch/batch_messages.h"
#include "batch_fault_fixture.h"
#include "cli/usage_messages.h"
#include "support/other_user.h"
#include "support/sanitizer.h"

namespace kestrune {
namespace {

using test::Entries;

constexpr int kHangTimeoutMs = 60'000;

using test::kAddressSanitizer;

// Starts `process` as prepared, under `wrapper` (a command and its
// arguments, the program and its own arguments following), and waits;
// killed when it does not end in time.
Finished RunWrapped(QProcess& process, const QStringList& wrapper) {
  process.setArguments(wrapper.mid(1) + QStringList{"--", process.program()} + process.arguments());
  process.setProgram(wrapper.front());
  process.start();
  return WaitForEnd(process, kHangTimeoutMs);
}

// A limit on a user's processes counts all of that user's threads, so the
// runs go as a user of their own that nothing else runs as, from a copy of
// the program where that user can reach it.
class ThreadLimitTest : public BatchFaultsTest {
 protected:
  void SetUp() override {
    if (!test::CanActAsOtherUser()) GTEST_SKIP() << test::kNoOtherUser;
    ASSERT_TRUE(QFile::copy(test::BatchProgram::Path(), programCopy()));
    ASSERT_TRUE(QFile::setPermissions(programCopy(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                         QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    ASSERT_EQ(chmod(QFile::encodeName(copyDirectory.path()).constData(), 0755), 0);
    // The pages' directory stays open to the test, which reads and removes them.
    ASSERT_EQ(chmod(QFile::encodeName(out.path()).constData(), 0777), 0);
    for (const QTemporaryDir* owned : {&home, &runtime, &out}) ASSERT_TRUE(test::GiveAway(owned->path(), user));
  }
  void TearDown() override {
    if (!test::CanActAsOtherUser()) return;
    for (const QTemporaryDir* owned : {&home, &runtime, &out}) EXPECT_TRUE(test::TakeBack(owned->path()));
  }

  QString programCopy() const { return copyDirectory.filePath("kestrune-batch"); }

  Finished RunWithThreads(int threads, const QStringList& arguments) {
    QProcess process;
    program.Prepare(process, {arguments});
    QProcessEnvironment environment = process.processEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    // The leak check at exit needs a thread of its own.
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    process.setProcessEnvironment(environment);
    process.setProgram(programCopy());
    const QString id = QString::number(user);
    return RunWrapped(process, test::AsRoot({"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups", "prlimit",
                                             "--nproc=" + QString::number(threads)},
                                            environment));
  }

  const uid_t user = static_cast<uid_t>(200000 + getpid() % 100000);
  QTemporaryDir copyDirectory;
  QTemporaryDir home;
  QTemporaryDir runtime;
};

TEST_F(ThreadLimitTest, TheBatchGoesOnWithTheWorkersItGetsOrEndsWithAMessage) {
  const struct {
    const char* what;
    int threads;  // the main thread included
    int exitCode;
    std::string message;
  } cases[] = {
      {"no worker can start", 1, 1, batch_messages::CannotStartWorkers("Resource temporarily unavailable")},
      {"one worker of several", 2, 0, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    for (const QString& page : PageFiles(out.path())) QFile::remove(out.filePath(page));
    const Finished run = RunWithThreads(row.threads, {"--count", "12", "--jobs", "8", "--out", out.path()});
    ASSERT_TRUE(run.normalExit) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, row.exitCode);
    EXPECT_EQ(run.err, row.message.empty() ? QString() : ErrorLine(row.message));
    EXPECT_EQ(PageFiles(out.path()).size(), row.exitCode == 0 ? 12 : 0);
  }
}

// The address space of a process limited from generous to too small for a
// page: every run ends by itself, with all its pages or with the message,
// and whatever pages it leaves are whole. The sanitizer's shadow memory
// cannot live under such a limit, and the stamped pages allocate nothing as
// large as a page; there worksheets, which compose each page whole, run out of
// memory under the sanitizer's own allocation limit instead.
TEST_F(BatchFaultsTest, RunningOutOfMemoryIsAMessageNotACrash) {
  ExpectedPages expected;
  // Pages of 4096 pixels a side, whose lines and bytes take room enough that
  // some of the limits below run out in the middle of the pages, on any number of cores.
  const QStringList arguments{"--count", "8", "--size", "4096",     "--jobs", "4",
                              "--seed",  "3", "--out",  out.path(), "--key",  out.filePath("key.csv")};
  if (kAddressSanitizer) {
    QProcess process;
    program.Prepare(process, {{"--count", "8", "--size", "1024", "--seed", "3", "--pdf", out.filePath("sheets.pdf")}});
    QProcessEnvironment environment = process.processEnvironment();
    // A PDF that runs out of memory leaves its writer to the process's end, on
    // purpose (nothing that allocates runs while the failure unwinds): no leak check.
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") +
                                           ":allocator_may_return_null=1:max_allocation_size_mb=3:detect_leaks=0");
    process.setProcessEnvironment(environment);
    Finished run = RunWrapped(process, {"env"});
    run.err.remove(QRegularExpression("^==\\d+==WARNING: AddressSanitizer failed to allocate \\S+ bytes\n",
                                      QRegularExpression::MultilineOption));
    ASSERT_TRUE(run.normalExit) << "killed: " << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, ErrorLine(batch_messages::kOutOfMemory));
    EXPECT_TRUE(Entries(out.path()).isEmpty()) << "out of memory before the first page, nothing is written";
    return;
  }
  std::vector<QStringList> limits;
  // From just above where the program cannot start its font and workers to
  // where it has room.
  for (int mebibytes = 90; mebibytes <= 400; mebibytes += 10) {
    limits.push_back({"prlimit", "--as=" + QString::number(mebibytes * 1024 * 1024)});
  }
  int outOfMemory = 0;
  for (const QStringList& limit : limits) {
    SCOPED_TRACE(limit.join(' ').toStdString());
    for (const QString& entry : Entries(out.path())) QFile::remove(out.filePath(entry));
    QProcess process;
    program.Prepare(process, {arguments});
    const Finished run = RunWrapped(process, limit);
    ASSERT_TRUE(run.normalExit) << "killed: " << run.err.toStdString();
    if (run.exitCode == 127 && run.err.contains("error while loading shared libraries")) continue;  // never started
    if (run.exitCode == 0) {
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(PageFiles(out.path()).size(), 8);
    } else {
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_THAT(run.err,
                  testing::AnyOf(ErrorLine(batch_messages::kOutOfMemory),
                                 ErrorLine(batch_messages::CannotStartWorkers("Resource temporarily unavailable"))));
      outOfMemory += run.err == ErrorLine(batch_messages::kOutOfMemory);
    }
    // The key lists exactly the pages left, each whole and the page of its seed.
    const std::set<QString> listed = CheckKeyAgainstPages(test::ReadAll(out.filePath("key.csv")), out.path(), expected);
    const QStringList left = PageFiles(out.path());
    EXPECT_EQ(listed, std::set<QString>(left.begin(), left.end()));
    EXPECT_EQ(Entries(out.path()).size(), left.size() + 1) << "a temporary file was left behind";
  }
  EXPECT_GT(outOfMemory, 0) << "no limit was tight enough to run out of memory";
}

// Too few open files for Qt's platform plugin to start: a message and status 1
// in every mode instead of Qt's abort (what a claimed name leaves then, the
// next run removes, as after a kill); too few for a file: status 1. How many
// descriptors the test leaves open to the child varies, so the limit goes from
// where the loader itself fails (the system's, status 127) to where the run
// gets on; the message must have been met on the way.
TEST_F(BatchFaultsTest, TooFewOpenFilesForQtIsAMessage) {
  const QStringList cases[] = {
      {"--count", "2", "--out", out.filePath("pages")},
      {"--count", "2", "--pdf", out.filePath("x.pdf")},
      {"--list-pairs"},
  };
  for (const QStringList& arguments : cases) {
    int said = 0;
    for (int limit = 3; limit <= 8; ++limit) {
      SCOPED_TRACE(arguments.join(' ').toStdString() + " with " + std::to_string(limit) + " open files");
      for (const QString& entry : Entries(out.path())) QFile::remove(out.filePath(entry));
      QProcess process;
      program.Prepare(process, {arguments, out.path()});
      const Finished run = RunWrapped(process, {"prlimit", "--nofile=" + QString::number(limit)});
      ASSERT_TRUE(run.normalExit) << "killed: " << run.err.toStdString();
      if (run.exitCode == 127) continue;  // the loader's, before any code of ours
      if (run.err == ErrorLine(usage_messages::TooFewOpenFiles(limit))) {
        ++said;
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty());
      } else {
        EXPECT_THAT(run.exitCode, testing::AnyOf(0, 1)) << run.err.toStdString();
      }
    }
    EXPECT_GT(said, 0) << arguments.join(' ').toStdString() << ": no limit stopped Qt";
  }
}

}  // namespace
}  // namespace kestrune
