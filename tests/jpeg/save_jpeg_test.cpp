/*
 * Checks saving a picture to a path: the finished file, the error text, and what is left in the
 * directory afterwards. Each test first saves a picture, then replaces it or makes later saves
 * fail, and compares the file's bytes with those from before. The fixture gives each test its own
 * temporary directory, so nothing from another test shows in a listing.
 */
#include "jpeg/save_jpeg.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "errors/error.h"
#include "jpeg/jpeg_encoder.h"
#include "support/files.h"
#include "support/page_fixture.h"
#include "support/qstring_printer.h"

namespace kestrune {
namespace {

using test::ReadAll;

// Turns a thrown Error into its text. An empty string means the save went through, which fails a
// comparison with an expected message; other exceptions pass on to the test.
std::string SaveError(const QImage& page, const QString& path) {
  try {
    SaveJpeg(page, path);
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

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
  // umask can only be read by setting it, so it is cleared and put back at once. A mask of 022
  // gives 0666 & ~022 = 0644.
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

  const auto cannotCreate = [](const QString& path) { return "ファイル " + path.toStdString() + " を作成できません"; };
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
  // The null picture is saved to the older file's path, so this failure has something to lose; the
  // bytes are compared next.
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
  saver.start(SAVE_UNDER_SIZE_LIMIT, {"4096", path});
  ASSERT_TRUE(saver.waitForFinished(60000));
  // Going over the limit raises a signal that by default ends the process, so a normal exit must
  // be sure before the code is read: 1 for a reported error, 2 for a failed setup.
  ASSERT_EQ(saver.exitStatus(), QProcess::NormalExit) << "killed instead of reporting the error";
  EXPECT_EQ(saver.exitCode(), 1);
  EXPECT_EQ(QString::fromUtf8(saver.readAllStandardOutput()), "ファイル " + path + " に書き込めません");
  EXPECT_EQ(ReadAll(path), olderBytes);
  EXPECT_EQ(Entries(), QStringList{"kestrune.jpg"});
}

}  // namespace
}  // namespace kestrune
