// Arguments kestrune-batch refuses before it writes anything, and keys that
// are not regular files.
#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <thread>

#include "batch_fault_fixture.h"
#include "cli/argument_file.h"
#include "cli/usage_messages.h"
#include "files/file_messages.h"

namespace kestrune {
namespace {

using test::Entries;
using test::ReadAll;
using test::WriteAll;

TEST_F(BatchFaultsTest, AKeyThatCannotBeWrittenIsRefusedWithTheArguments) {
  ASSERT_TRUE(WriteAll(out.filePath("plain-file"), "x"));
  ASSERT_TRUE(QDir(out.path()).mkdir("a-directory"));
  const QString tooLong = out.filePath(QString(256, u'k'));
  const struct {
    const char* what;
    QString key;
    std::string message;
  } cases[] = {
      {"an empty name", "", usage_messages::EmptyOutputName(OptionId::kKey)},
      {"a missing directory", out.filePath("no/such/key.csv"),
       file_messages::UnusableOutput(OutputFileRole::Key, out.filePath("no/such/key.csv"), ENOENT)},
      {"under a file", out.filePath("plain-file/key.csv"),
       file_messages::UnusableOutput(OutputFileRole::Key, out.filePath("plain-file/key.csv"), ENOTDIR)},
      {"a directory", out.filePath("a-directory"),
       file_messages::UnusableOutput(OutputFileRole::Key, out.filePath("a-directory"), EISDIR)},
      {"a name too long for the file system", tooLong,
       file_messages::UnusableOutput(OutputFileRole::Key, tooLong, ENAMETOOLONG)},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    const Finished run = Run({"--count", "3", "--out", out.path(), "--key", row.key});
    ASSERT_TRUE(run.normalExit);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, UsageErrorLines(row.message));
    EXPECT_EQ(Entries(out.path()), (QStringList{"a-directory", "plain-file"})) << "something was written";
    EXPECT_TRUE(QDir(out.filePath("a-directory")).isEmpty());
  }
}

// A FIFO, or standard output by another name, is written into: it stays what
// it was and its reader gets the CSV, the same as with '-'.
TEST_F(BatchFaultsTest, AKeyThatIsNotARegularFileIsWrittenIntoNeverReplaced) {
  const QStringList batch{"--count", "3", "--seed", "8", "--out", out.path()};
  const Finished onStandardOutput = Run(batch + QStringList{"--key", "-"});
  ASSERT_EQ(onStandardOutput.exitCode, 0) << onStandardOutput.err.toStdString();
  const QByteArray csv = onStandardOutput.out;
  ASSERT_TRUE(csv.startsWith("file,size,"));
  ExpectedPages expected;
  EXPECT_EQ(CheckKeyAgainstPages(csv, out.path(), expected).size(), 3u);

  QTemporaryDir elsewhere;
  const QString fifo = elsewhere.filePath("key.fifo");
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const struct {
    const char* what;
    QString key;
  } cases[] = {{"a FIFO", fifo}, {"/dev/stdout", "/dev/stdout"}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    for (const QString& page : PageFiles(out.path())) QFile::remove(out.filePath(page));
    QByteArray received;
    std::thread reader;
    if (row.key == fifo) {
      reader = std::thread([&] {
        QFile in(fifo);
        if (in.open(QIODevice::ReadOnly)) received = in.readAll();
      });
    }
    const Finished run = Run(batch + QStringList{"--key", row.key});
    // A batch that never opened the FIFO would leave the reader waiting.
    const int unblock = open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (unblock >= 0) close(unblock);
    if (reader.joinable()) {
      reader.join();
    } else {
      received = run.out;
    }
    ASSERT_TRUE(run.normalExit);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The same pages, named from another second maybe.
    EXPECT_EQ(CheckKeyAgainstPages(received, out.path(), expected).size(), 3u);
    struct stat status {};
    ASSERT_EQ(lstat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(Entries(elsewhere.path()), QStringList{"key.fifo"});
  }

  // Standard output sent to a file: /dev/stdout names that file, which is
  // written through the stream, not replaced by a new one.
  for (const QString& page : PageFiles(out.path())) QFile::remove(out.filePath(page));
  const QString sentTo = elsewhere.filePath("output.txt");
  ASSERT_TRUE(WriteAll(sentTo, ""));
  struct stat before {};
  ASSERT_EQ(stat(QFile::encodeName(sentTo).constData(), &before), 0);
  QProcess process;
  program.Prepare(process, {batch + QStringList{"--key", "/dev/stdout"}, out.path()});
  process.setStandardOutputFile(sentTo, QIODevice::Append);
  process.start();
  const Finished run = WaitForEnd(process, 120'000);
  ASSERT_TRUE(run.normalExit);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  struct stat after {};
  ASSERT_EQ(stat(QFile::encodeName(sentTo).constData(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(CheckKeyAgainstPages(ReadAll(sentTo), out.path(), expected).size(), 3u);
}

// --from @FILE reads at most its limit, whatever the file is; a FIFO that
// no program writes into is still ended by SIGINT.
TEST_F(BatchFaultsTest, ACharacterFileIsReadOnlyUpToItsLimit) {
  const QString large = out.filePath("large.txt");
  ASSERT_TRUE(WriteAll(large, ""));
  ASSERT_EQ(truncate(QFile::encodeName(large).constData(), kLargestCharacterFile + 1), 0);
  const QString atTheLimit = out.filePath("limit.txt");
  QByteArray letters(kLargestCharacterFile, ' ');
  letters.replace(0, 6, "ぬめ");  // two characters and spaces, which are left out
  ASSERT_TRUE(WriteAll(atTheLimit, letters));
  letters.clear();
  const struct {
    const char* what;
    QString path;
    int exitCode;
    QString err;
  } cases[] = {
      {"endless", "/dev/zero", 2,
       UsageErrorLines(usage_messages::CharacterFileTooLarge("/dev/zero", kLargestCharacterFile))},
      {"one byte too many", large, 2,
       UsageErrorLines(usage_messages::CharacterFileTooLarge(large, kLargestCharacterFile))},
      {"exactly the limit", atTheLimit, 0, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    const Finished run = Run({"--list-pairs", "--from", "@" + row.path});
    ASSERT_TRUE(run.normalExit);
    EXPECT_EQ(run.exitCode, row.exitCode);
    EXPECT_EQ(run.err, row.err);
  }
  EXPECT_EQ(kLargestCharacterFile, 64 * 1024 * 1024) << "the limit README states";

  const QString fifo = out.filePath("characters.fifo");
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  QProcess process;
  program.Prepare(process, {{"--list-pairs", "--from", "@" + fifo}, out.path()});
  process.start();
  ASSERT_TRUE(process.waitForStarted());
  QThread::msleep(300);
  const auto pid = static_cast<pid_t>(process.processId());
  ASSERT_GT(pid, 0) << "ended before the signal: " << process.readAllStandardError().toStdString();
  kill(pid, SIGINT);
  const Finished run = WaitForEnd(process, 30'000);
  EXPECT_NE(run.err, "did not end in time");
  EXPECT_FALSE(run.normalExit && run.exitCode == 0);
}

// Bytes that are not UTF-8 would reach the page and the key as U+FFFD; they
// are refused, each argument by its place on the command line. The shell
// makes the bytes: a QProcess argument is always UTF-8.
TEST_F(BatchFaultsTest, AnArgumentThatIsNotUtf8IsRefused) {
  const struct {
    const char* what;
    const char* arguments;  // for the shell, after the program
    int place;
  } cases[] = {
      {"a base text", "--base \"$(printf 'a\\377')\" --odd x", 2},
      {"an odd text", "--base x --odd \"$(printf '\\343\\201')\"", 4},
      {"the output directory", "--out \"$(printf 'pages\\300\\257')\"", 2},
      {"the key", "--key \"$(printf 'key\\355\\240\\200.csv')\"", 2},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    QProcess shell;
    program.Prepare(shell, {{}, out.path()});
    shell.setArguments({"-c", "exec \"$0\" " + QString::fromLatin1(row.arguments), test::BatchProgram::Path()});
    shell.setProgram("/bin/sh");
    shell.start();
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.exitCode(), 2);
    EXPECT_EQ(QString::fromUtf8(shell.readAllStandardError()), UsageErrorLines(usage_messages::NotUtf8(row.place)));
    EXPECT_TRUE(Entries(out.path()).isEmpty()) << "something was written";
  }
}

}  // namespace
}  // namespace kestrune
