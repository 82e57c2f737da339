// Where kestrune-batch writes its key and its PDF: into a FIFO or a device
// only where the name itself is the user's own, never through a link, into
// standard output once, and a name the file system refuses found before the
// first page.
#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cerrno>
#include <thread>

#include "batch_fault_fixture.h"
#include "cli/usage_messages.h"
#include "fat_mount.h"
#include "files/file_messages.h"
#include "files/safe_file.h"
#include "support/other_user.h"

namespace kestrune {
namespace {

using test::Entries;
using test::ReadAll;
using test::WriteAll;

constexpr uid_t kOtherUser = test::kNobody;

QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

bool MakeFifo(const QString& path) { return mkfifo(Encoded(path).constData(), 0600) == 0; }

bool MakeSocket(const QString& path) {
  const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
  if (listening < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray name = Encoded(path);
  if (static_cast<std::size_t>(name.size()) >= sizeof address.sun_path) return false;
  std::copy(name.begin(), name.end(), address.sun_path);
  const bool bound = bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(listening);  // the socket's name stays
  return bound;
}

bool GiveToOtherUser(const QString& path) { return test::GiveAway(path, kOtherUser); }

bool IsFifo(const QString& path) {
  struct stat status {};
  return lstat(Encoded(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

class OutputTargetsTest : public BatchFaultsTest {
 protected:
  QTemporaryDir pages;
  QTemporaryDir elsewhere;
  QString Elsewhere(const QString& name) const { return elsewhere.filePath(name); }
};

// What an attacker plants under the name the user gave, or what is simply
// not the user's to write into: a taken name like any file, found before any
// page, and nothing written into what it is or points at.
TEST_F(OutputTargetsTest, ANameThatIsNotTheUsersOwnFifoOrDeviceIsTakenBeforeAnyPage) {
  const QString fifo = Elsewhere("fifo");
  ASSERT_TRUE(MakeFifo(fifo));
  const QString precious = Elsewhere("precious");
  ASSERT_TRUE(WriteAll(precious, "precious bytes"));
  const bool other = test::CanActAsOtherUser();
  if (other) {
    ASSERT_TRUE(GiveToOtherUser(precious));
  }
  const struct {
    const char* what;
    std::function<bool(const QString& name)> plant;
    bool needsOtherUser;
  } cases[] = {
      {"a link to the user's own FIFO", [&](const QString& name) { return QFile::link(fifo, name); }, false},
      {"a link to a device", [](const QString& name) { return QFile::link("/dev/null", name); }, false},
      {"a link to the user's own file", [&](const QString& name) { return QFile::link(precious, name); }, false},
      {"a socket", MakeSocket, false},
      {"another user's FIFO", [](const QString& name) { return MakeFifo(name) && GiveToOtherUser(name); }, true},
      // What /dev/null is, made here and given away.
      {"another user's device",
       [](const QString& name) {
         return test::RunAsRoot({"mknod", "--mode=0666", name, "c", "1", "3"}) && GiveToOtherUser(name);
       },
       true},
  };
  for (const char* option : {"--key", "--pdf"}) {
    for (const auto& row : cases) {
      SCOPED_TRACE(std::string(option) + " " + row.what);
      if (row.needsOtherUser && !other) {
        std::cout << "not run (" << test::kNoOtherUser << "): " << row.what << "\n";
        continue;
      }
      const QString name = Elsewhere("planted");
      QFile::remove(name);
      ASSERT_TRUE(row.plant(name));
      // Open for reading without waiting, so that anything written into the FIFO is seen.
      const int reader = open(Encoded(fifo).constData(), O_RDONLY | O_NONBLOCK);
      ASSERT_GE(reader, 0);
      const Finished run = Run({"--count", "2", "--out", pages.path(), option, name});
      char byte = 0;
      const ssize_t received = read(reader, &byte, 1);
      close(reader);
      ASSERT_TRUE(run.normalExit) << "did not end: something waited on what the name is";
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_EQ(run.err, ErrorLine(file_messages::NameTaken(name)));
      EXPECT_TRUE(Entries(pages.path()).isEmpty()) << "something was written";
      EXPECT_LE(received, 0) << "written into the FIFO";
      EXPECT_TRUE(IsFifo(fifo));
      EXPECT_EQ(ReadAll(precious), "precious bytes");
    }
  }
}

// Another user's link, wherever it is on the way to --key, --pdf or --out,
// is refused before any page whatever it points at now: the file standard
// output goes to, a device, that user's own folder. It could point anywhere
// by the time it is written through.
TEST_F(OutputTargetsTest, AnotherUsersLinkIsNeverFollowed) {
  if (!test::CanActAsOtherUser()) GTEST_SKIP() << test::kNoOtherUser;
  const QString log = Elsewhere("batch.log");
  ASSERT_TRUE(WriteAll(log, "earlier lines\n"));
  const QString theirs = Elsewhere("theirs");
  ASSERT_TRUE(QDir().mkdir(theirs));
  ASSERT_TRUE(GiveToOtherUser(theirs));
  const QString planted = Elsewhere("planted");
  const struct {
    const char* option;
    QString pointsAt;
    QString value;  // the option's value
  } cases[] = {
      {"--key", log, planted},
      {"--pdf", log, planted},
      {"--key", "/dev/null", planted},
      {"--pdf", "/dev/zero", planted},
      {"--out", theirs, planted},
      {"--out", theirs, planted + "/pages"},
      {"--key", theirs, planted + "/key.csv"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(std::string(row.option) + " " + row.value.toStdString() + " -> " + row.pointsAt.toStdString());
    QFile::remove(planted);
    ASSERT_TRUE(QFile::link(row.pointsAt, planted));
    ASSERT_TRUE(GiveToOtherUser(planted));
    QStringList arguments{"--count", "2", row.option, row.value};
    if (QString(row.option) != "--out") arguments << "--out" << pages.path();
    QProcess process;
    program.Prepare(process, {arguments, out.path()});
    process.setStandardOutputFile(log, QIODevice::Append);
    process.start();
    const Finished run = WaitForEnd(process, 120'000);
    ASSERT_TRUE(run.normalExit);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, ErrorLine(file_messages::AnotherUsersLink(row.value)));
    EXPECT_EQ(ReadAll(log), "earlier lines\n");
    EXPECT_TRUE(Entries(pages.path()).isEmpty()) << "something was written";
    EXPECT_TRUE(Entries(theirs).isEmpty()) << "something was written into the other user's folder";
  }
  EXPECT_TRUE(test::TakeBack(elsewhere.path()));
}

// The names of standard output, links of root's and the kernel's own, still
// write the key into the stream, as "-" does.
TEST_F(OutputTargetsTest, TheNamesOfStandardOutputWriteToIt) {
  for (const char* name : {"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
    SCOPED_TRACE(name);
    const Finished run = Run({"--count", "2", "--out", pages.path(), "--key", name});
    ASSERT_TRUE(run.normalExit);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("file,size,")) << run.out.left(40).toStdString();
    EXPECT_EQ(run.out.count('\n'), 3);
  }
}

// The user's own FIFO, the name itself, is written into and stays a FIFO:
// the PDF as the key (whose case is in the argument faults).
TEST_F(OutputTargetsTest, TheUsersOwnFifoGetsThePdf) {
  const QString fifo = Elsewhere("sheets.fifo");
  ASSERT_TRUE(MakeFifo(fifo));
  QByteArray received;
  std::thread reader([&] {
    QFile in(fifo);
    if (in.open(QIODevice::ReadOnly)) received = in.readAll();
  });
  const Finished run = Run({"--count", "2", "--pdf", fifo});
  // A batch that never opened the FIFO would leave the reader waiting.
  const int unblock = open(Encoded(fifo).constData(), O_WRONLY | O_NONBLOCK);
  if (unblock >= 0) close(unblock);
  reader.join();
  ASSERT_TRUE(run.normalExit);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(received.startsWith("%PDF-")) << received.left(20).toStdString();
  EXPECT_TRUE(received.contains("%%EOF"));
  EXPECT_TRUE(IsFifo(fifo));
  EXPECT_EQ(Entries(elsewhere.path()), QStringList{"sheets.fifo"});
}

// Standard output under any of its names is one stream: the key and the PDF
// cannot both go there.
TEST_F(OutputTargetsTest, TheKeyAndThePdfCannotBothBeStandardOutput) {
  const struct {
    QString key;
    QString pdf;
  } cases[] = {{"-", "-"}, {"-", "/dev/stdout"}, {"/dev/stdout", "-"}, {"/dev/fd/1", "/dev/stdout"}};
  for (const auto& row : cases) {
    SCOPED_TRACE(("--key " + row.key + " --pdf " + row.pdf).toStdString());
    const Finished run = Run({"--count", "2", "--out", pages.path(), "--key", row.key, "--pdf", row.pdf});
    ASSERT_TRUE(run.normalExit);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, UsageErrorLines(usage_messages::OneFileForTwo(OptionId::kPdf, OptionId::kKey)));
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(Entries(pages.path()).isEmpty()) << "something was written";
  }
}

// Standard output a pipe whose reader has gone, as after `| head -c 10`: the
// write fails with EPIPE, which is reported, instead of the process dying of
// SIGPIPE without a word.
TEST_F(OutputTargetsTest, AClosedPipeOnStandardOutputIsReportedAsAFailure) {
  const struct {
    const char* what;
    QStringList arguments;
    qsizetype pages;
  } cases[] = {
      {"the key", {"--count", "3", "--key", "-", "--out", pages.path()}, 3},
      {"the PDF", {"--count", "2", "--pdf", "-"}, 0},
      {"the pairs", {"--list-pairs"}, 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    for (const QString& page : PageFiles(pages.path())) QFile::remove(pages.filePath(page));
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    close(ends[0]);  // nobody will read
    QProcess process;
    program.Prepare(process, {row.arguments, out.path()});
    process.setStandardOutputFile(QProcess::nullDevice());
    const int writeEnd = ends[1];
    process.setChildProcessModifier([writeEnd] { dup2(writeEnd, STDOUT_FILENO); });
    process.start();
    const Finished run = WaitForEnd(process, 120'000);
    close(writeEnd);
    ASSERT_TRUE(run.normalExit) << "killed, by SIGPIPE say";
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, ErrorLine(file_messages::CannotWrite("-", EPIPE)));
    EXPECT_EQ(PageFiles(pages.path()).size(), row.pages) << "the pages made are kept";
  }
}

// On FAT (here through FUSE, as phones and card readers are) a name with
// ? : * < > | or " cannot be made: found when the key's or the PDF's name is
// claimed, before the first page, with nothing left, not even the output
// directory the run made.
TEST_F(OutputTargetsTest, ANameTheFileSystemRefusesStopsTheBatchBeforeAnyPage) {
  const FatMount card;
  if (!card.Mounted()) GTEST_SKIP() << "no FUSE, fusefat or mkfs.vfat here";
  const QString directory = card.Path() + "/b1";
  const struct {
    OutputFileRole role;
    const char* option;
    const char* name;
  } cases[] = {
      {OutputFileRole::Key, "--key", "key?.csv"},
      {OutputFileRole::Key, "--key", "key:1.csv"},
      {OutputFileRole::Pdf, "--pdf", "sheets*.pdf"},
      {OutputFileRole::Pdf, "--pdf", "<sheets>.pdf"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const QString path = directory + u'/' + QString::fromLatin1(row.name);
    const Finished run = Run({"--count", "3", "--out", directory, row.option, path});
    ASSERT_TRUE(run.normalExit);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, UsageErrorLines(file_messages::UnusableOutput(row.role, path, EPERM)));
    EXPECT_FALSE(QFileInfo::exists(directory)) << Entries(directory).join(' ').toStdString();
  }
}

// A name near the file system's longest: refused before any page where its
// temporary name would not fit, whole otherwise, for the key, the PDF and
// the pages' --name alike, on ext4 or tmpfs and on a FAT card.
TEST_F(OutputTargetsTest, ANameWithoutRoomForItsTemporaryNameIsRefusedBeforeAnyPage) {
  const FatMount card;
  QStringList places{pages.path()};
  if (card.Mounted()) places << card.Path();
  if (!card.Mounted()) std::cout << "not run on a FAT card: no FUSE, fusefat or mkfs.vfat here\n";
  for (const QString& place : places) {
    const long longest = pathconf(Encoded(place).constData(), _PC_NAME_MAX);
    ASSERT_EQ(longest, 255);
    for (qsizetype length = 239; length <= 256; ++length) {
      const bool fits = length + TemporaryNameRoom() <= longest;
      const QString directory = place + "/b" + QString::number(length);
      const QString file = directory + u'/' + QString(length - 4, u'k');
      // "-0001.jpg" and the second after the prefix.
      const QString prefix(length - 19, u'n');
      const struct {
        const char* option;
        QString value;
        std::string refusal;
      } cases[] = {
          {"--key", file + ".csv", file_messages::UnusableOutput(OutputFileRole::Key, file + ".csv", ENAMETOOLONG)},
          {"--pdf", file + ".pdf", file_messages::UnusableOutput(OutputFileRole::Pdf, file + ".pdf", ENAMETOOLONG)},
          {"--name", prefix, usage_messages::NameTooLong(prefix, longest)},
      };
      for (const auto& row : cases) {
        SCOPED_TRACE(place.toStdString() + " " + row.option + " of " + std::to_string(length) + " bytes");
        // One page at a time: fusefat, making short names for long ones that begin alike,
        // can refuse one of two made at once (EPERM), whatever their length.
        const Finished run = Run({"--count", "2", "--jobs", "1", "--out", directory, row.option, row.value});
        ASSERT_TRUE(run.normalExit);
        if (!fits) {
          EXPECT_EQ(run.exitCode, 2);
          EXPECT_EQ(run.err, UsageErrorLines(row.refusal));
          EXPECT_FALSE(QFileInfo::exists(directory)) << Entries(directory).join(' ').toStdString();
          continue;
        }
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QStringList written = Entries(directory);
        EXPECT_EQ(written.size(), QString(row.option) == "--name" ? 2 : 3) << written.join(' ').toStdString();
        if (QString(row.option) != "--name") {
          EXPECT_TRUE(written.contains(QFileInfo(row.value).fileName()));
        }
        ASSERT_TRUE(QDir(directory).removeRecursively());
      }
    }
  }
}

}  // namespace
}  // namespace kestrune
