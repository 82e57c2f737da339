/*
 * Covers the life of an output file, from checking its path with the arguments to writing and
 * finishing it. OutputFile is driven through Write and then Finish, and its result is read back
 * from disk, or from the other end of a FIFO. OutputDestinationOf is checked for the choice
 * between a stream, a file of its own and an existing special file. CheckOutputFile is checked for
 * refusing unusable paths early while creating nothing. Several expectations depend on whether the
 * tests run as root, since ownership of a device or FIFO decides whether it is written into.
 */
#include "files/output_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <thread>

#include "errors/error.h"
#include "errors/messages.h"
#include "errors/usage_error.h"
#include "files/file_messages.h"
#include "support/files.h"

namespace kestrune {
namespace {

using test::Entries;
using test::ReadAll;
using test::WriteAll;

class OutputFileTest : public testing::Test {
 protected:
  // GoogleTest builds a new fixture for every test, so each starts with an empty directory that is
  // removed afterwards.
  QTemporaryDir directory;
  QString Path(const QString& name) const { return directory.filePath(name); }
};

// The error of writing `csv` as the key `path`, empty when there was none.
std::string KeyError(const QString& path, ExistingFile existing, const QByteArray& csv) {
  // The constructor, Write and Finish share one try block, so a failure at any of the three steps
  // is reported alike. The key is destroyed before the function returns, so callers look at the
  // disk only after it has let go of the file. Exceptions other than FileError pass through and
  // fail the test.
  try {
    OutputFile key(path, existing);
    key.Write(csv);
    key.Finish();
  } catch (const FileError& error) {
    return error.what() + std::string(" / ") + std::strerror(error.SystemError());
  }
  return "";
}

TEST_F(OutputFileTest, AFileIsWrittenWholeAndOnlyThenNamed) {
  const QString path = Path("key.csv");
  {
    // The inner scope ends the object's life before the final checks, so they also show that its
    // destructor leaves a finished file in place.
    OutputFile key(path, ExistingFile::Keep);
    key.Write("file\r\n");
    // Until it is whole the name holds only the empty file claiming it.
    EXPECT_TRUE(QFileInfo(path).isFile());
    // The first piece has already been written, yet reading by name must give nothing, so a reader
    // cannot mistake half a key for a whole one.
    EXPECT_EQ(ReadAll(path), QByteArray());
    EXPECT_EQ(Entries(directory.path()), QStringList{"key.csv"});
    key.Write("page\r\n");
    key.Finish();
  }
  EXPECT_EQ(ReadAll(path), "file\r\npage\r\n");
  EXPECT_EQ(Entries(directory.path()), QStringList{"key.csv"});
}

TEST_F(OutputFileTest, WhatIsAlreadyThereIsReplacedOnlyWhenAskedAndNeverFollowed) {
  // The target of the links lies in the same directory, so the listing at the end of each row
  // covers both it and any leftover file.
  const QString outside = Path("outside");
  ASSERT_TRUE(WriteAll(outside, "precious"));
  const struct {
    const char* what;
    bool link;
    ExistingFile existing;
    std::string error;
  } cases[] = {
      {"a file, kept", false, ExistingFile::Keep, messages::CannotCreateFile(Path("key.csv")) + " / File exists"},
      {"a link, kept", true, ExistingFile::Keep, messages::CannotCreateFile(Path("key.csv")) + " / File exists"},
      {"a file, replaced", false, ExistingFile::Replace, ""},
      {"a link, replaced as a name", true, ExistingFile::Replace, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    const QString path = Path("key.csv");
    // Removing a link takes away the name and not its target, so this clears the previous row's
    // result without touching the outside file.
    QFile::remove(path);
    if (row.link) {
      ASSERT_TRUE(QFile::link(outside, path));
    } else {
      ASSERT_TRUE(WriteAll(path, "older key"));
    }
    EXPECT_EQ(KeyError(path, row.existing, "new key"), row.error);
    EXPECT_EQ(ReadAll(outside), "precious");
    // An empty expected error stands for a replacement, which must leave a regular file even where
    // a link was. A refusal must leave the link or the older file as it was.
    const bool replaced = row.error.empty();
    EXPECT_EQ(QFileInfo(path).isSymLink(), row.link && !replaced);
    // Through a link kept, the read reaches the untouched target.
    EXPECT_EQ(ReadAll(path), replaced ? "new key" : row.link ? "precious" : "older key");
    EXPECT_EQ(Entries(directory.path()), (QStringList{"key.csv", "outside"}));
  }
}

TEST_F(OutputFileTest, AKeyInAMissingDirectoryIsReportedWithItsPath) {
  const QString missing = Path("no/such/key.csv");
  EXPECT_EQ(KeyError(missing, ExistingFile::Keep, "file\r\n"),
            messages::CannotCreateFile(missing) + " / No such file or directory");
  EXPECT_TRUE(Entries(directory.path()).isEmpty());
}

// A FIFO stays a FIFO and its reader gets the CSV.
TEST_F(OutputFileTest, AFifoIsWrittenIntoNotReplaced) {
  const QString fifo = Path("key.fifo");
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const ExistingFile existing : {ExistingFile::Keep, ExistingFile::Replace}) {
    QByteArray received;
    // Opening a FIFO for reading or for writing normally blocks until the other end is opened, so
    // the reader needs its own thread. Its readAll ends once the writer closes, which KeyError has
    // done by the time it returns. The received bytes are looked at only after the join, so the
    // two threads never use them at once.
    std::thread reader([&] {
      QFile in(fifo);
      if (in.open(QIODevice::ReadOnly)) received = in.readAll();
    });
    EXPECT_EQ(KeyError(fifo, existing, "file\r\nrow\r\n"), "");
    reader.join();
    EXPECT_EQ(received, "file\r\nrow\r\n");
    struct stat status {};
    // Unlike stat, lstat does not follow links, so a link put in place of the FIFO would be
    // noticed.
    ASSERT_EQ(lstat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(Entries(directory.path()), QStringList{"key.fifo"});
  }
}

TEST_F(OutputFileTest, KeysGoWhereTheirNameSays) {
  const QString fifo = Path("key.fifo");
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(WriteAll(Path("file.csv"), "older"));
  ASSERT_TRUE(QFile::link(Path("file.csv"), Path("link.csv")));
  // The target is never created: a dangling link still counts as a file destination.
  ASSERT_TRUE(QFile::link(Path("nowhere"), Path("dangling.csv")));
  ASSERT_TRUE(QFile::link(fifo, Path("fifo-link.csv")));
  ASSERT_TRUE(QFile::link("/dev/null", Path("device-link.csv")));
  const QString othersFifo = Path("others.fifo");
  ASSERT_EQ(mkfifo(QFile::encodeName(othersFifo).constData(), 0600), 0);
  // Without root it cannot be given away, and stays this user's.
  const bool othersFifoIsOthers = chown(QFile::encodeName(othersFifo).constData(), 65534, 65534) == 0;
  const struct {
    QString path;
    OutputTarget target;
  } cases[] = {
      {"-", OutputTarget::Stream},
      {Path("new.csv"), OutputTarget::File},
      {Path("file.csv"), OutputTarget::File},
      {Path("link.csv"), OutputTarget::File},
      {Path("dangling.csv"), OutputTarget::File},
      {fifo, OutputTarget::IntoExisting},
      // A device of root's, written into by root only.
      {"/dev/null", geteuid() == 0 ? OutputTarget::IntoExisting : OutputTarget::File},
      // A link is a name taken, whatever it points at.
      {Path("fifo-link.csv"), OutputTarget::File},
      {Path("device-link.csv"), OutputTarget::File},
      {othersFifo, othersFifoIsOthers ? OutputTarget::File : OutputTarget::IntoExisting},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(OutputDestinationOf(row.path).target, row.target) << row.path.toStdString();
  }
  EXPECT_EQ(OutputDestinationOf("-").stream, STDOUT_FILENO);
}

std::string CheckError(const QString& path, const QString& outDirectory) {
  try {
    // Only a UsageError becomes text, and an empty result means the path was accepted.
    CheckOutputFile(OutputFileRole::Key, path, outDirectory);
  } catch (const UsageError& error) {
    return error.what();
  }
  return "";
}

TEST_F(OutputFileTest, TheKeyIsCheckedWithTheArguments) {
  ASSERT_TRUE(WriteAll(Path("plain-file"), "x"));
  ASSERT_TRUE(QDir(directory.path()).mkdir("taken-dir"));
  // With its extension the name is 304 bytes, over the 255 that common Linux file systems allow
  // for one component.
  const QString tooLong = Path(QString(300, u'k') + ".csv");
  // Neither new nor new/out exists. Making new/out also makes new, so a key in either is accepted,
  // while one in other is refused because nothing would create that directory.
  const QString newOut = Path("new/out");
  const struct {
    const char* what;
    QString path;
    QString out;
    std::string error;
  } cases[] = {
      {"standard output", "-", {}, ""},
      {"a new file", Path("key.csv"), {}, ""},
      {"a file already there (the taken-names check's)", Path("plain-file"), {}, ""},
      {"missing directory",
       Path("no/key.csv"),
       {},
       file_messages::UnusableOutput(OutputFileRole::Key, Path("no/key.csv"), ENOENT)},
      {"under a file",
       Path("plain-file/key.csv"),
       {},
       file_messages::UnusableOutput(OutputFileRole::Key, Path("plain-file/key.csv"), ENOTDIR)},
      {"a directory",
       Path("taken-dir"),
       {},
       file_messages::UnusableOutput(OutputFileRole::Key, Path("taken-dir"), EISDIR)},
      {"name too long", tooLong, {}, file_messages::UnusableOutput(OutputFileRole::Key, tooLong, ENAMETOOLONG)},
      {"in the output directory to be made", newOut + "/key.csv", newOut, ""},
      {"in a missing parent of it", Path("new/key.csv"), newOut, ""},
      {"in a missing directory beside it", Path("other/key.csv"), newOut,
       file_messages::UnusableOutput(OutputFileRole::Key, Path("other/key.csv"), ENOENT)},
      {"too long in the directory to be made", newOut + "/" + QString(300, u'k'), newOut,
       file_messages::UnusableOutput(OutputFileRole::Key, newOut + "/" + QString(300, u'k'), ENAMETOOLONG)},
      // Root's device, which only root writes into; to others a name in /dev.
      {"a device",
       "/dev/null",
       {},
       geteuid() == 0 ? "" : file_messages::UnusableOutput(OutputFileRole::Key, "/dev/null", EACCES)},
  };
  for (const auto& row : cases) EXPECT_EQ(CheckError(row.path, row.out), row.error) << row.what;
  // Only the two entries set up above remain: the check made neither a key nor the output
  // directory it was told about.
  EXPECT_EQ(Entries(directory.path()), (QStringList{"plain-file", "taken-dir"}));
}

}  // namespace
}  // namespace kestrune
