#include "puzzle/save_jpeg.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "page_fixture.h"
#include "puzzle/jpeg/jpeg_encoder.h"
#include "puzzle/errors/error.h"
#include "support/files.h"
#include "support/qstring_printer.h"

namespace kestrune {
namespace {

using test::ReadAll;

// Turns the outcome into text: the error's message, or an empty string when the save succeeds.
// Exceptions of other types pass through and fail the test.
std::string SaveError(const QImage& page, const QString& path) {
  try {
    SaveJpeg(page, path);
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

// Each test gets a fresh fixture and so an empty directory, which lets Entries be compared with a
// complete list. QTemporaryDir deletes it at the end.
class SaveJpegTest : public testing::Test {
 protected:
  QTemporaryDir directory;
  QString Path(const QString& name) const { return directory.filePath(name); }
  QStringList Entries() const { return test::Entries(directory.path()); }
};

TEST_F(SaveJpegTest, WritesTheWholePictureAndReplacesAnOlderFile) {
  const QString path = Path("kestrune0303090507.jpg");
  SaveJpeg(DrawnTestPage(512, 1), path);
  const QByteArray first = ReadAll(path);
  SaveJpeg(DrawnTestPage(1024, 2), path);
  const QImage decoded(path, "JPEG");
  EXPECT_EQ(decoded.size(), QSize(1024, 1024));
  EXPECT_NE(ReadAll(path), first);
  EXPECT_EQ(Entries(), QStringList{"kestrune0303090507.jpg"});
  // A new file is an ordinary one, readable as umask allows, not a private temporary.
  struct stat status {};
  ASSERT_EQ(stat(QFile::encodeName(path).constData(), &status), 0);
  // The umask can be read only by setting it, so it is set to 0 and put back at once. With a mask
  // of 022 the expected mode is 0644.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

TEST_F(SaveJpegTest, FailuresLeaveNoFileAndKeepAnOlderOne) {
  const QString older = Path("older.jpg");
  SaveJpeg(DrawnTestPage(512), older);
  const QByteArray olderBytes = ReadAll(older);
  QFile(Path("plain-file")).open(QIODevice::WriteOnly);
  QDir(directory.path()).mkdir("taken.jpg");

  const auto cannotCreate = [](const QString& path) {
    return "ファイル " + path.toStdString() + " を作成できません";
  };
  const struct {
    const char* name;
    QString path;
  } cases[] = {
      {"missing directory", Path("missing/kestrune.jpg")},
      {"a path component is a file", Path("plain-file/kestrune.jpg")},
      {"the name is a directory", Path("taken.jpg")},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(SaveError(DrawnTestPage(512), row.path), cannotCreate(row.path)) << row.name;
  }
  EXPECT_TRUE(SaveError(QImage(), older).starts_with("JPEG エラー #"));
  EXPECT_EQ(ReadAll(older), olderBytes);
  EXPECT_TRUE(QFileInfo(Path("taken.jpg")).isDir());
  EXPECT_TRUE(QDir(Path("taken.jpg")).isEmpty());
  EXPECT_EQ(Entries(), (QStringList{"older.jpg", "plain-file", "taken.jpg"}));
}

// The file-size limit stands in for a full disk: the write fails part-way.
TEST_F(SaveJpegTest, AWriteCutShortIsAnErrorAndLeavesTheOlderFileWhole) {
  const QString path = Path("kestrune.jpg");
  SaveJpeg(DrawnTestPage(512, 1), path);
  const QByteArray olderBytes = ReadAll(path);

  QProcess saver;
  // The helper exits with 2 when its setup fails, 1 when the save reports an error, whose text it
  // prints, and 0 when the save succeeds. The page must encode to more than 4096 bytes for the
  // limit to bite.
  saver.start(SAVE_UNDER_SIZE_LIMIT, {"4096", path});
  ASSERT_TRUE(saver.waitForFinished(60000));
  // Passing the limit raises SIGXFSZ, which ends a process by default. The helper has to ignore it
  // for the write to return an error instead.
  ASSERT_EQ(saver.exitStatus(), QProcess::NormalExit) << "killed instead of reporting the error";
  EXPECT_EQ(saver.exitCode(), 1);
  EXPECT_EQ(QString::fromUtf8(saver.readAllStandardOutput()), "ファイル " + path + " に書き込めません");
  EXPECT_EQ(ReadAll(path), olderBytes);
  EXPECT_EQ(Entries(), QStringList{"kestrune.jpg"});
}

// What a save through save_without_syscalls printed: nothing, or the error
// and the system's reason.
QString SaveLacking(const char* lacking, const char* mode, const QString& path) {
  QProcess saver;
  saver.start(SAVE_WITHOUT_SYSCALLS, {lacking, mode, path});
  if (!saver.waitForFinished(60000) || saver.exitStatus() != QProcess::NormalExit || saver.exitCode() != 0) {
    return "the saver failed: " + QString::fromLocal8Bit(saver.readAllStandardError());
  }
  return QString::fromUtf8(saver.readAllStandardOutput());
}

// Every way the save has of giving a file its name, as the kernel and file
// system allow them, against every kind of thing already under the name:
// a file is written whole or not at all, nothing is written through a link,
// a name is kept when asked, and no temporary file is left.
TEST_F(SaveJpegTest, EveryWayOfNamingTheFileKeepsItsPromises) {
  const QByteArray pageBytes = EncodedJpeg(DrawnTestPage(512, 2));
  const QString outside = Path("outside");
  enum class Before { Nothing, File, Link, DanglingLink };
  const struct {
    const char* lacking;
    bool createIfAbsent;  // false: no atomic way is left to keep a name
  } ways[] = {
      {"-", true},                        // a nameless file, linked in
      {"tmpfile", true},                  // a temporary name, renamed without replacing
      {"tmpfile,noreplace", true},        // a temporary name, linked in
      {"tmpfile,noreplace,link", false},  // only renaming over is left
  };
  const mode_t mask = umask(0);
  umask(mask);
  for (const auto& way : ways) {
    for (const char* mode : {"keep", "replace"}) {
      for (const Before before : {Before::Nothing, Before::File, Before::Link, Before::DanglingLink}) {
        SCOPED_TRACE(std::string(way.lacking) + " " + mode + " " + std::to_string(static_cast<int>(before)));
        const QString path = Path("kestrune.jpg");
        QFile::remove(path);
        QFile::remove(outside);
        if (before == Before::File) {
          ASSERT_TRUE(test::WriteAll(path, "older"));
        }
        if (before == Before::Link || before == Before::DanglingLink) {
          ASSERT_TRUE(QFile::link(outside, path));
        }
        if (before == Before::Link) {
          ASSERT_TRUE(test::WriteAll(outside, "precious"));
        }

        const bool keep = std::string(mode) == "keep";
        const bool taken = before != Before::Nothing;
        const QString shown = SaveLacking(way.lacking, mode, path);
        const bool saved = !keep || (!taken && way.createIfAbsent);
        if (saved) {
          EXPECT_EQ(shown, "");
          EXPECT_EQ(ReadAll(path), pageBytes);
          EXPECT_FALSE(QFileInfo(path).isSymLink());
          struct stat status {};
          ASSERT_EQ(stat(QFile::encodeName(path).constData(), &status), 0);
          EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
        } else {
          // Without a way to keep a name, no attempt gets as far as finding it taken.
          const char* reason = way.createIfAbsent ? "File exists" : "Operation not permitted";
          EXPECT_EQ(shown, "ファイル " + path + " を作成できません\n" + reason);
          EXPECT_EQ(QFileInfo(path).isSymLink(), before == Before::Link || before == Before::DanglingLink);
          if (before == Before::File) {
            EXPECT_EQ(ReadAll(path), "older");
          }
          if (before == Before::Nothing) {
            EXPECT_FALSE(QFileInfo::exists(path));
          }
        }
        // The target of a link is never written or created.
        EXPECT_EQ(ReadAll(outside), before == Before::Link ? "precious" : "");
        EXPECT_EQ(QFileInfo::exists(outside), before == Before::Link);
        QStringList expected;
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) expected << "kestrune.jpg";
        if (QFileInfo::exists(outside)) expected << "outside";
        EXPECT_EQ(Entries(), expected);
      }
    }
  }
}

}  // namespace
}  // namespace kestrune
