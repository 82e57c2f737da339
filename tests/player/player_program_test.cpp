// kestrune-batch --html, run as a user runs it.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "cli/usage_messages.h"
#include "files/file_messages.h"
#include "support/batch_process.h"
#include "support/files.h"
#include "support/qstring_printer.h"

namespace kestrune {
namespace {

// The file names the player's embedded key lists.
QStringList PlayedFiles(const QString& index) {
  const QRegularExpression key(R"(<script type="application/json" id="key">(.*?)</script>)");
  const QByteArray json = key.match(QString::fromUtf8(test::ReadAll(index))).captured(1).toUtf8();
  QStringList files;
  for (const QJsonValue& page : QJsonDocument::fromJson(json)["pages"].toArray()) {
    files.push_back(page["file"].toString());
  }
  return files;
}

class PlayerProgramTest : public testing::Test {
 protected:
  test::BatchProgram program;
  QTemporaryDir workingDirectory;

  test::BatchRun Run(const QStringList& arguments) const { return program.Run({arguments, workingDirectory.path()}); }
  QString Path(const QString& name) const { return workingDirectory.filePath(name); }
};

TEST_F(PlayerProgramTest, ThePagesAndThePlayerOfThemGoIntoTheDirectory) {
  const test::BatchRun run = Run({"--html", "play/now", "--count", "2", "--title", "Drill"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  QStringList pages = test::Entries(Path("play/now"));
  ASSERT_EQ(pages.size(), 3);
  EXPECT_TRUE(pages.removeOne("index.html"));
  EXPECT_EQ(PlayedFiles(Path("play/now/index.html")), pages);
  EXPECT_TRUE(test::ReadAll(Path("play/now/index.html")).contains("<title>Drill</title>"));
}

TEST_F(PlayerProgramTest, BadArgumentsWriteNothing) {
  const struct {
    QStringList arguments;
    std::string message;
  } cases[] = {
      {{"--html", "play", "--out", "play"}, usage_messages::HtmlWithOut()},
      {{"--html", "play", "--count", "10001"}, usage_messages::TooManyToPlay()},
      {{"--html", "/etc/hostname"}, file_messages::NotADirectory("/etc/hostname")},
  };
  for (const auto& row : cases) {
    const test::BatchRun run = Run(row.arguments);
    EXPECT_EQ(run.exitCode, 2) << row.message;
    EXPECT_EQ(run.err.toStdString(), "kestrune-batch: " + row.message + "\n" + usage_messages::SeeHelp() + "\n");
  }
  EXPECT_TRUE(test::Entries(workingDirectory.path()).isEmpty());
}

// The player's name is held like the key's: kept unless --overwrite.
TEST_F(PlayerProgramTest, AnIndexAlreadyThereIsKeptOrReplacedAsAsked) {
  ASSERT_TRUE(QDir(workingDirectory.path()).mkdir("play"));
  ASSERT_TRUE(test::WriteAll(Path("play/index.html"), "mine"));
  const test::BatchRun kept = Run({"--html", "play"});
  EXPECT_EQ(kept.exitCode, 2);
  EXPECT_EQ(kept.err.toStdString(), "kestrune-batch: " + file_messages::NameTaken("play/index.html") + "\n");
  EXPECT_EQ(test::Entries(Path("play")), QStringList{"index.html"});
  EXPECT_EQ(test::ReadAll(Path("play/index.html")), "mine");

  const test::BatchRun replaced = Run({"--html", "play", "--overwrite"});
  ASSERT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
  EXPECT_TRUE(test::ReadAll(Path("play/index.html")).startsWith("<!DOCTYPE html>"));
  EXPECT_EQ(test::Entries(Path("play")).size(), 2);
}

}  // namespace
}  // namespace kestrune
