// kestrune-batch --html, run as a user runs it.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "batch/batch_messages.h"
#include "cli/option_table.h"
#include "cli/usage_messages.h"
#include "files/file_messages.h"
#include "support/batch_process.h"
#include "support/files.h"
#include "support/qstring_printer.h"

namespace kestrune {
namespace {

// The JSON of a player's script element `id`.
QJsonDocument Embedded(const QString& player, const QString& id) {
  // [^>]* passes over further attributes, such as the key's data-digest, and the lazy group ends
  // at the first closing tag. The dot does not match a line break, so the JSON has to stand on one
  // line. Without a match the capture is empty and the document null, which callers see as an
  // empty list or text.
  const QRegularExpression element(R"(<script type="application/json" id=")" + id + R"("[^>]*>(.*?)</script>)");
  return QJsonDocument::fromJson(element.match(QString::fromUtf8(test::ReadAll(player))).captured(1).toUtf8());
}

// The file names the player's embedded key lists.
QStringList PlayedFiles(const QString& index) {
  QStringList files;
  for (const QJsonValue& page : Embedded(index, "key")["pages"].toArray()) files.push_back(page["file"].toString());
  return files;
}

// Each test gets a fixture of its own, so its directory starts empty and goes away with it. Run
// starts the program there, which lets tests pass relative names and look the results up again
// through Path.
class PlayerProgramTest : public testing::Test {
 protected:
  test::BatchProgram program;
  QTemporaryDir workingDirectory;

  test::BatchRun Run(const QStringList& arguments) const { return program.Run({arguments, workingDirectory.path()}); }
  QString Path(const QString& name) const { return workingDirectory.filePath(name); }
};

// Neither "play" nor "now" exists beforehand, so the program has to make both levels. Three
// entries are the two pages and index.html; once that is taken out, the key must list the
// remaining names in the order Entries gives them.
TEST_F(PlayerProgramTest, ThePagesAndThePlayerOfThemGoIntoTheDirectory) {
  const test::BatchRun run = Run({"--html", "play/now", "--count", "2", "--title", "Drill"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  QStringList pages = test::Entries(Path("play/now"));
  ASSERT_EQ(pages.size(), 3);
  EXPECT_TRUE(pages.removeOne("index.html"));
  EXPECT_EQ(PlayedFiles(Path("play/now/index.html")), pages);
  EXPECT_TRUE(test::ReadAll(Path("play/now/index.html")).contains("<title>Drill</title>"));
}

// Covers options that exclude each other, values out of range and a target that is a file. Each is
// refused with status 2 and two lines on stderr: the reason, then the pointer to the help.
TEST_F(PlayerProgramTest, BadArgumentsWriteNothing) {
  const struct {
    QStringList arguments;
    std::string message;
  } cases[] = {
      {{"--html", "play", "--out", "play"}, usage_messages::HtmlWithOut()},
      {{"--html", "play", "--count", "10001"}, usage_messages::TooManyToPlay()},
      {{"--html", "/etc/hostname"}, file_messages::NotADirectory("/etc/hostname")},
      {{"--labels", "ja"}, usage_messages::LabelsWithoutPdfOrHtml()},
      {{"--html", "play", "--labels", "fr"}, usage_messages::BadLabels("fr")},
      {{"--html-file", "play.html", "--out", "play"}, usage_messages::HtmlFileAlone()},
      {{"--html-file", "play.html", "--html", "play"}, usage_messages::HtmlFileAlone()},
      {{"--html-file", "play.html", "--count", "10001"}, usage_messages::TooManyToPlay()},
      {{"--html-file", "play.html", "--answers"}, usage_messages::NotWith(OptionId::kAnswers, OptionId::kHtmlFile)},
      {{"--html-file", "play.html", "--format", "png"},
       usage_messages::NotWith(OptionId::kFormat, OptionId::kHtmlFile)},
  };
  for (const auto& row : cases) {
    const test::BatchRun run = Run(row.arguments);
    EXPECT_EQ(run.exitCode, 2) << row.message;
    EXPECT_EQ(run.err.toStdString(), "kestrune-batch: " + row.message + "\n" + usage_messages::SeeHelp() + "\n");
  }
  // All the cases share one directory, so a single look at the end catches a file left by any of
  // them.
  EXPECT_TRUE(test::Entries(workingDirectory.path()).isEmpty());
}

// The player speaks the worksheets' language: --labels, else the locale's.
TEST_F(PlayerProgramTest, ThePlayersWordsAreInTheLabelsLanguage) {
  // The first two rows set --labels against the locale, so the option has to win to pass. The last
  // shows that a Japanese title changes the heading only: the language stays "en" under C.UTF-8.
  const struct {
    QStringList arguments;
    const char* locale;
    QString language;
    QString title;
  } cases[] = {
      {{"--labels", "ja"}, "C.UTF-8", "ja", "なかまはずれをさがそう"},
      {{"--labels", "en"}, "ja_JP.UTF-8", "en", "Find the odd one out"},
      {{}, "ja_JP.UTF-8", "ja", "なかまはずれをさがそう"},
      {{}, "C.UTF-8", "en", "Find the odd one out"},
      {{"--title", "漢字"}, "C.UTF-8", "en", "漢字"},
  };
  int made = 0;
  for (const auto& row : cases) {
    // A directory for each run, play0, play1 and so on: an index.html left by the run before would
    // be kept, and the next run refused.
    const QString directory = QString("play%1").arg(made++);
    const test::BatchRun run = program.Run({QStringList{"--html", directory, "--count", "1"} + row.arguments,
                                            workingDirectory.path(),
                                            {},
                                            {QString("LC_ALL=") + row.locale}});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString player = Path(directory + "/index.html");
    EXPECT_EQ(Embedded(player, "key")["lang"].toString(), row.language) << row.locale;
    const QString document = QString::fromUtf8(test::ReadAll(player));
    EXPECT_TRUE(document.contains("<html lang=\"" + row.language + "\">")) << row.locale;
    EXPECT_TRUE(document.contains("<title>" + row.title + "</title>")) << row.locale;
  }
}

// One file and nothing beside it: every page inside as a data: URI, 1-bit
// PNG for black and white, JPEG for a page in grey.
TEST_F(PlayerProgramTest, TheSingleFileHoldsEveryPageAndIsAllThatIsWritten) {
  const struct {
    QStringList arguments;
    QString pictureStart;
  } cases[] = {
      {{}, "data:image/png;base64,"},
      {{"--font", "IPAMincho"}, "data:image/jpeg;base64,"},
  };
  for (const auto& row : cases) {
    // A new folder for each case, not the fixture's: the same file name is used twice, and the
    // listing must show that one file alone.
    QTemporaryDir folder;
    const test::BatchRun run = program.Run(
        {QStringList{"--html-file", "drill.html", "--count", "3", "--seed", "4"} + row.arguments, folder.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(test::Entries(folder.path()), QStringList{"drill.html"});
    const QString player = QDir(folder.path()).filePath("drill.html");
    const QJsonArray pictures = Embedded(player, "pictures").array();
    ASSERT_EQ(pictures.size(), 3);
    for (const QJsonValue& picture : pictures) {
      const QString uri = picture.toString();
      ASSERT_TRUE(uri.startsWith(row.pictureStart)) << uri.left(40).toStdString();
      // The prefix was asserted just above, so cutting off its length, 22 characters for PNG,
      // leaves the base64 text alone.
      const QByteArray bytes = QByteArray::fromBase64(uri.mid(row.pictureStart.size()).toLatin1());
      const QImage page = QImage::fromData(bytes);
      EXPECT_EQ(page.size(), QSize(512, 512));
      if (row.pictureStart.contains("png")) {
        // The prefix only claims PNG; the decoded depth shows that the pixels really are stored as
        // one bit each.
        EXPECT_EQ(page.depth(), 1);
      }
    }
    EXPECT_EQ(PlayedFiles(player).size(), 3);
    // The key still names its pages by file, with the suffix of the picture's kind, though no such
    // files are written.
    EXPECT_TRUE(PlayedFiles(player)[0].endsWith(row.pictureStart.contains("png") ? ".png" : ".jpg"));
  }
}

// Pages past the single file's bound stop the batch, and no player is left.
TEST_F(PlayerProgramTest, PagesPastTheSingleFilesBoundWriteNoPlayer) {
  // Large grey pages at full quality, sixty of them, add up to more than the bound. The arguments
  // themselves are valid, so the status is 1, not the 2 of a refused command line, and the empty
  // directory rules out a partial player as well.
  const test::BatchRun run = Run({"--html-file", "big.html", "--count", "60", "--size", "4096", "--font", "IPAMincho",
                                  "--quality", "100", "--seed", "1"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.toStdString(), "kestrune-batch: " + batch_messages::SingleFileTooLarge() + "\n");
  EXPECT_TRUE(test::Entries(workingDirectory.path()).isEmpty());
}

// The player's name is held like the key's: kept unless --overwrite.
TEST_F(PlayerProgramTest, AnIndexAlreadyThereIsKeptOrReplacedAsAsked) {
  ASSERT_TRUE(QDir(workingDirectory.path()).mkdir("play"));
  ASSERT_TRUE(test::WriteAll(Path("play/index.html"), "mine"));
  // The refusal must leave the directory as it was: the old text intact and no page beside it.
  const test::BatchRun kept = Run({"--html", "play"});
  EXPECT_EQ(kept.exitCode, 2);
  EXPECT_EQ(kept.err.toStdString(), "kestrune-batch: " + file_messages::NameTaken("play/index.html") + "\n");
  EXPECT_EQ(test::Entries(Path("play")), QStringList{"index.html"});
  EXPECT_EQ(test::ReadAll(Path("play/index.html")), "mine");

  const test::BatchRun replaced = Run({"--html", "play", "--overwrite"});
  ASSERT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
  EXPECT_TRUE(test::ReadAll(Path("play/index.html")).startsWith("<!DOCTYPE html>"));
  // One page and the player: without --count a single page is made. The old index.html was
  // replaced under its own name, so it adds no third entry.
  EXPECT_EQ(test::Entries(Path("play")).size(), 2);
}

}  // namespace
}  // namespace kestrune
