#include "files/safe_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <string>
#include <vector>

#include "errors/error.h"
#include "support/files.h"
#include "support/other_user.h"
#include "support/page_fixture.h"
#include "support/qstring_printer.h"

namespace kestrune {
namespace {

using test::ReadAll;

// The ways the save has of giving a file its name, as the kernel and file
// system allow them (what save_without_syscalls refuses).
const char* const kWays[] = {
    "-",                       // a nameless file, linked in
    "tmpfile",                 // a temporary name, renamed without replacing
    "tmpfile,noreplace",       // a temporary name, linked in
    "tmpfile,noreplace,link",  // the name claimed by a placeholder, the temporary renamed over it
};

// A save through save_without_syscalls, started.
void StartSaver(QProcess& saver, const char* lacking, const QString& mode, const QString& path) {
  saver.start(SAVE_WITHOUT_SYSCALLS, {lacking, mode, path});
}

// What a whole save through save_without_syscalls printed: nothing, or the
// error and the system's reason.
QString SaveLacking(const char* lacking, const QString& mode, const QString& path) {
  QProcess saver;
  StartSaver(saver, lacking, mode, path);
  if (!saver.waitForFinished(60000) || saver.exitStatus() != QProcess::NormalExit || saver.exitCode() != 0) {
    return "the saver failed: " + QString::fromLocal8Bit(saver.readAllStandardError());
  }
  return QString::fromUtf8(saver.readAllStandardOutput());
}

class SafeFileTest : public testing::Test {
 protected:
  QTemporaryDir directory;
  QString Path(const QString& name) const { return directory.filePath(name); }
  QStringList Entries() const { return test::Entries(directory.path()); }
};

// Every way of naming the file, with the name claimed early or not, against
// every kind of thing already under the name: a file is written whole or not
// at all, nothing is written through a link, a name is kept when asked, a
// refusal gives the real reason, and no temporary file or placeholder is left.
TEST_F(SafeFileTest, EveryWayOfNamingTheFileKeepsItsPromises) {
  const QByteArray pageBytes = EncodedJpeg(DrawnTestPage(512, 2));
  const QString outside = Path("outside");
  const QString path = Path("kestrune.jpg");
  enum class Before { Nothing, File, Link, DanglingLink, Fifo, Directory };
  const mode_t mask = umask(0);
  umask(mask);
  for (const char* way : kWays) {
    for (const char* mode : {"keep", "replace", "keep,claim", "replace,claim"}) {
      for (const Before before :
           {Before::Nothing, Before::File, Before::Link, Before::DanglingLink, Before::Fifo, Before::Directory}) {
        SCOPED_TRACE(std::string(way) + " " + mode + " " + std::to_string(static_cast<int>(before)));
        QFile::remove(path);
        QDir(path).removeRecursively();
        QFile::remove(outside);
        switch (before) {
          case Before::File:
            ASSERT_TRUE(test::WriteAll(path, "older"));
            break;
          case Before::Link:
            ASSERT_TRUE(test::WriteAll(outside, "precious"));
            [[fallthrough]];
          case Before::DanglingLink:
            ASSERT_TRUE(QFile::link(outside, path));
            break;
          case Before::Fifo:
            ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            break;
          case Before::Directory:
            ASSERT_TRUE(QDir().mkdir(path));
            break;
          case Before::Nothing:
            break;
        }

        const bool keep = std::string(mode).starts_with("keep");
        const QString shown = SaveLacking(way, mode, path);
        if (before == Before::Nothing || (!keep && before != Before::Directory)) {
          EXPECT_EQ(shown, "");
          EXPECT_EQ(ReadAll(path), pageBytes);
          EXPECT_FALSE(QFileInfo(path).isSymLink());
          struct stat status {};
          ASSERT_EQ(stat(QFile::encodeName(path).constData(), &status), 0);
          EXPECT_EQ(status.st_mode & 07777, 0666 & ~mask);
        } else {
          const char* reason = keep ? "File exists" : "Is a directory";
          EXPECT_EQ(shown, "ファイル " + path + " を作成できません\n" + reason);
          struct stat status {};
          ASSERT_EQ(lstat(QFile::encodeName(path).constData(), &status), 0);
          switch (before) {
            case Before::File:
              EXPECT_EQ(ReadAll(path), "older");
              break;
            case Before::Link:
            case Before::DanglingLink:
              EXPECT_TRUE(S_ISLNK(status.st_mode));
              break;
            case Before::Fifo:
              EXPECT_TRUE(S_ISFIFO(status.st_mode));
              break;
            case Before::Directory:
              EXPECT_TRUE(S_ISDIR(status.st_mode));
              EXPECT_TRUE(QDir(path).isEmpty());
              break;
            case Before::Nothing:
              break;
          }
        }
        // The target of a link is never written or created.
        EXPECT_EQ(ReadAll(outside), before == Before::Link ? "precious" : "");
        EXPECT_EQ(QFileInfo::exists(outside), before == Before::Link);
        QStringList expected{"kestrune.jpg"};
        if (before == Before::Link) expected << "outside";
        EXPECT_EQ(Entries(), expected);
      }
    }
  }
}

// A save killed part-way leaves its temporary file, and with a claimed name
// the empty placeholder; the cleanup removes them, but not while the save
// still holds them, and nothing else: not an older page, another name's
// temporary, a link that looks like a temporary, or its target.
TEST_F(SafeFileTest, WhatAKilledSaveLeftIsRemovedAndWhatARunningOneHoldsIsKept) {
  const QString path = Path("kestrune.jpg");
  const QStringList others{"other.jpg.kestrune-Ab12Cd", "kestrune.jpg.kestrune-Link01", "outside"};
  const FinalNames ours = [](const QByteArray& name) { return name == "kestrune.jpg"; };
  for (const char* way : kWays) {
    for (const char* mode : {"keep", "keep,claim", "replace", "replace,claim"}) {
      SCOPED_TRACE(std::string(way) + " " + mode);
      for (const QString& entry : Entries()) QFile::remove(Path(entry));
      ASSERT_TRUE(test::WriteAll(Path(others[0]), "another save's bytes"));
      ASSERT_TRUE(test::WriteAll(Path("outside"), "precious"));
      ASSERT_TRUE(QFile::link(Path("outside"), Path(others[1])));
      const bool keep = std::string(mode).starts_with("keep");
      if (!keep) {
        ASSERT_TRUE(test::WriteAll(path, "older page"));
      }

      QProcess saver;
      StartSaver(saver, way, QString(mode) + ",hold", path);
      ASSERT_TRUE(saver.waitForReadyRead(60000));
      ASSERT_EQ(saver.readAllStandardOutput(), "holding\n");
      const auto leftBehind = [&] {
        QStringList left;
        for (const QString& entry : Entries()) {
          if (others.contains(entry)) continue;
          left << (entry.startsWith("kestrune.jpg.kestrune-") ? "temporary" : entry);
        }
        return left;
      };
      // The older page, or the placeholder of a claimed name.
      QStringList expected;
      if (!keep || std::string(mode).ends_with("claim")) expected << "kestrune.jpg";
      if (std::string(way) != "-") expected << "temporary";
      ASSERT_EQ(leftBehind(), expected);

      RemoveStrayTemporaries(directory.path(), ours);
      EXPECT_EQ(leftBehind(), expected) << "a save still running lost its files";

      saver.kill();
      ASSERT_TRUE(saver.waitForFinished(60000));
      EXPECT_EQ(leftBehind(), expected);
      if (keep && expected.contains("kestrune.jpg")) {
        EXPECT_EQ(QFileInfo(path).size(), 0);
      }

      RemoveStrayTemporaries(directory.path(), ours);
      EXPECT_EQ(leftBehind(), keep ? QStringList() : QStringList{"kestrune.jpg"});
      if (!keep) {
        EXPECT_EQ(ReadAll(path), "older page");
      }
      EXPECT_EQ(ReadAll(Path(others[0])), "another save's bytes");
      EXPECT_TRUE(QFileInfo(Path(others[1])).isSymLink());
      EXPECT_EQ(ReadAll(Path("outside")), "precious");
    }
  }
}

// Where files have owners, what looks like a stray but is another user's is
// theirs: neither their unlocked temporary nor their empty placeholder goes,
// while this user's own beside them do.
TEST_F(SafeFileTest, AnotherUsersFilesAreNeverTakenForStrays) {
  if (!test::CanActAsOtherUser()) GTEST_SKIP() << test::kNoOtherUser;
  const QStringList theirs{"kestrune.jpg", "kestrune.jpg.kestrune-Ab12Cd"};
  ASSERT_TRUE(test::WriteAll(Path(theirs[0]), ""));
  ASSERT_TRUE(test::WriteAll(Path(theirs[1]), "their bytes"));
  for (const QString& name : theirs) ASSERT_TRUE(test::GiveAway(Path(name)));
  ASSERT_TRUE(test::WriteAll(Path("own.jpg"), ""));
  ASSERT_TRUE(test::WriteAll(Path("own.jpg.kestrune-Ef34Gh"), "my bytes"));
  RemoveStrayTemporaries(directory.path(),
                         [](const QByteArray& name) { return name == "kestrune.jpg" || name == "own.jpg"; });
  EXPECT_EQ(Entries(), theirs);
  EXPECT_EQ(ReadAll(Path(theirs[1])), "their bytes");
}

// The errno of the FileError that `save` throws; 0 when it throws none.
template <typename Save>
int SystemErrorOf(Save&& save) {
  try {
    save();
  } catch (const FileError& error) {
    return error.SystemError();
  }
  return 0;
}

// A file made in an open directory goes there, even when the directory's
// path is exchanged for a link meanwhile; a claimed name is taken at once,
// and a file dropped before its commit leaves nothing, placeholder included.
TEST_F(SafeFileTest, AFileInAnOpenDirectoryStaysThereAndADroppedOneLeavesNothing) {
  ASSERT_TRUE(QDir().mkdir(Path("out")));
  const int out = open(QFile::encodeName(Path("out")).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(out, 0);
  {
    SafeFile file(out, "page.jpg", Path("out/page.jpg"), ExistingFile::Keep);
    file.ClaimName();
    EXPECT_EQ(QFileInfo(Path("out/page.jpg")).size(), 0);
    ASSERT_TRUE(QDir().rename(Path("out"), Path("moved")));
    ASSERT_TRUE(QDir().mkdir(Path("elsewhere")));
    ASSERT_TRUE(QFile::link(Path("elsewhere"), Path("out")));
    file.WriteAndCommit(QByteArray("the page"));
  }
  EXPECT_EQ(ReadAll(Path("moved/page.jpg")), "the page");
  EXPECT_TRUE(QDir(Path("elsewhere")).isEmpty());

  EXPECT_EQ(SystemErrorOf([&] { SafeFile(out, "page.jpg", "taken", ExistingFile::Keep).ClaimName(); }), EEXIST);
  {
    SafeFile dropped(out, "dropped.jpg", "dropped", ExistingFile::Keep);
    dropped.ClaimName();
    dropped.Write("half", 4);
  }
  for (const char* name : {"", ".", "..", "a/b"}) {
    EXPECT_EQ(SystemErrorOf([&] { SafeFile(out, name, "not a name", ExistingFile::Replace); }), EINVAL) << name;
  }
  EXPECT_EQ(test::Entries(Path("moved")), QStringList{"page.jpg"});
  close(out);
}

// Pieces are written one after the other, empty ones among them and more
// than one system call takes at once.
TEST_F(SafeFileTest, PiecesAreWrittenOneAfterTheOther) {
  QByteArray expected;
  std::vector<QByteArray> held;
  for (int i = 0; i < 150; ++i) held.push_back(i % 7 == 3 ? QByteArray() : QByteArray(i % 11 + 1, char('a' + i % 26)));
  std::vector<BytePiece> pieces;
  for (const QByteArray& bytes : held) {
    pieces.push_back({bytes.constData(), bytes.size()});
    expected += bytes;
  }
  const QString path = Path("pieces.jpg");
  SafeFile(path, ExistingFile::Keep).WriteAndCommit(pieces);
  EXPECT_EQ(ReadAll(path), expected);
  SafeFile(Path("none.jpg"), ExistingFile::Keep).WriteAndCommit(std::span<const BytePiece>());
  EXPECT_EQ(ReadAll(Path("none.jpg")), QByteArray());
}

}  // namespace
}  // namespace kestrune
