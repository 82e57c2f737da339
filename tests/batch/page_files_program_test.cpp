// The built kestrune-batch making pages of other shapes, formats, fonts and
// with answer pages: each file is its page drawn here, encoded by cjpeg at
// the quality asked or, for PNG, read back pixel for pixel.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "batch/batch_messages.h"
#include "batch/batch_options.h"
#include "batch/batch_plan.h"
#include "cli/usage_messages.h"
#include "puzzle/answer_mark.h"
#include "puzzle/font_families.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_raster.h"
#include "support/batch_process.h"
#include "support/cjpeg.h"
#include "support/files.h"

namespace kestrune {
namespace {

using test::BatchRun;

// Each test gets its own temporary directory, which is also the program's working directory.
// Relative names on the command line, such as "out" and "key.csv", therefore land inside it, and
// Out() names that same "out" for reading back.
class PageFilesProgramTest : public testing::Test {
 protected:
  test::BatchProgram program;
  QTemporaryDir work;

  BatchRun Run(const QStringList& arguments) const { return program.Run({arguments, work.path()}); }
  QString Out() const { return QDir(work.path()).filePath("out"); }
};

// One request in two forms: `arguments` is what the program is told, and the other fields say the
// same thing to the drawing code here. The two must be kept in step by hand. `quality` is read for
// JPEG alone, so the PNG rows leave it at 0.
struct PagesCase {
  const char* name;
  QStringList arguments;
  PageShape shape;
  PageFontChoice font;
  PictureFormat format;
  int quality;
};

// Page `index`'s raster as the seed makes it, drawn here.
QImage Drawn(const PagesCase& row, std::uint32_t seed, std::size_t index, PuzzlePlan& plan) {
  // The texts are the program's default pair, which holds as long as no row's arguments choose
  // another.
  const PageDrawing drawing({"ぬ", "め"}, PageFont(row.font, 96));
  RandomSource random(seed);
  // With a fixed pair a page takes one draw, for its odd cell, so page 1 starts after one skipped
  // draw. Skipping more or fewer would put the odd cell elsewhere than the program does.
  random.Skip(index);
  // The plan goes back to the caller too, which needs it for the key's odd index and for the
  // answer page.
  plan = drawing.Plan(row.shape.width, row.shape.height, random);
  return drawing.Compose(row.shape.width, row.shape.height, plan);
}

// The assertion on an empty file leaves only this helper; the calling test goes on to its next
// file.
void ExpectFileIs(const QString& path, const QImage& page, const PagesCase& row) {
  const QByteArray file = test::ReadAll(path);
  ASSERT_FALSE(file.isEmpty()) << path.toStdString();
  if (row.format == PictureFormat::kJpeg) {
    // JPEG loses detail, so the decoded pixels would not equal the drawing. The file's bytes are
    // compared instead with what cjpeg makes of the same raster at the same quality.
    EXPECT_EQ(file, test::CjpegBytes(page, row.quality)) << path.toStdString();
  } else {
    // PNG keeps every pixel, but the decoder may choose another pixel format, and images of
    // different formats compare unequal. Hence the conversion first.
    EXPECT_EQ(QImage::fromData(file, "PNG").convertToFormat(kPageFormat), page) << path.toStdString();
  }
}

TEST_F(PageFilesProgramTest, EachPageAndItsAnswerAreTheirDrawingInTheirFormat) {
  // Without this family the program refuses the IPAMincho row with exit code 2, so the test stops
  // here with the real reason.
  ASSERT_TRUE(IsFontFamilyResolved("IPAMincho")) << "fonts-ipafont-mincho is missing";
  const PagesCase cases[] = {
      {"phone, PNG", {"--size", "1080x1920", "--format", "png"}, {1080, 1920}, {}, PictureFormat::kPng, 0},
      {"television, quality 60",
       {"--size", "1920x1080", "--quality", "60"},
       {1920, 1080},
       {},
       PictureFormat::kJpeg,
       60},
      {"printed font in grey",
       {"--size", "1024", "--font", "IPAMincho", "--glyph-size", "24"},
       {1024, 1024},
       {"IPAMincho", 24},
       PictureFormat::kJpeg,
       85},
      {"PNG, Unifont at 40 pixels",
       {"--size", "300x200", "--format", "png", "--glyph-size", "40"},
       {300, 200},
       {{}, 40},
       PictureFormat::kPng,
       0},
  };
  constexpr std::uint32_t kSeed = 4242;
  for (const PagesCase& row : cases) {
    SCOPED_TRACE(row.name);
    // The listing at the end must hold this row's files alone, and the run is not given
    // --overwrite, so the previous row's pages and key have to go first.
    QDir(Out()).removeRecursively();
    QFile::remove(QDir(work.path()).filePath("key.csv"));
    const BatchRun run = Run(QStringList{"--out", "out", "--count", "2", "--seed", QString::number(kSeed), "--answers",
                                         "--key", "key.csv", "--jobs", "2"} +
                             row.arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList key = QString::fromUtf8(test::ReadAll(QDir(work.path()).filePath("key.csv"))).split("\r\n");
    ASSERT_EQ(key.size(), 4);  // the header, two pages, the empty rest
    EXPECT_TRUE(key[0].endsWith(",differing_pixels,answer_file"));
    QStringList expectedFiles;
    for (std::size_t index = 0; index < 2; ++index) {
      const QStringList fields = key[static_cast<qsizetype>(index) + 1].split(u',');
      // A plain split at commas is enough here because no field holds a comma. The test reads
      // field 0 as the page's file, 1 as its shape, 6 as the odd cell's index and 13, the last of
      // the 14, as the answer's file.
      ASSERT_EQ(fields.size(), 14);
      EXPECT_EQ(fields[1], row.shape.Text());
      const QString page = fields[0];
      EXPECT_TRUE(page.endsWith(ExtensionOf(row.format))) << page.toStdString();
      EXPECT_EQ(fields[13], AnswerPathOf(page));
      expectedFiles << page << fields[13];
      PuzzlePlan plan;
      const QImage drawn = Drawn(row, kSeed, index, plan);
      EXPECT_EQ(fields[6].toUInt(), plan.oddIndex);
      ExpectFileIs(QDir(Out()).filePath(page), drawn, row);
      // The answer page is made from the page just drawn and its plan, so a wrong odd cell would
      // show here as well as in the key.
      ExpectFileIs(QDir(Out()).filePath(fields[13]), AnswerPage(drawn, plan), row);
    }
    // The names were gathered as page, answer, page, answer; the directory listing is compared in
    // sorted order.
    expectedFiles.sort();
    EXPECT_EQ(test::Entries(Out()), expectedFiles);
  }
}

TEST_F(PageFilesProgramTest, AMissingFontOrAPageWithoutRoomIsRefusedBeforeAnything) {
  const struct {
    QStringList arguments;
    std::string message;
  } cases[] = {
      {{"--font", "No Such Family 7"}, batch_messages::FontNotInstalled("No Such Family 7")},
      {{"--list-pairs", "--font", "No Such Family 7"}, batch_messages::FontNotInstalled("No Such Family 7")},
      {{"--pdf", "sheets.pdf", "--font", "No Such Family 7"}, batch_messages::FontNotInstalled("No Such Family 7")},
      // Unifont at 256 pixels needs cells of 260 x 384.
      {{"--size", "263x1000", "--glyph-size", "256"}, batch_messages::NoCellFits({263, 1000}, 260, 384)},
      {{"--size", "64", "--glyph-size", "40"}, batch_messages::NoCellFits({64, 64}, 44, 60)},
  };
  for (const auto& row : cases) {
    // --list-pairs writes no files: it takes no --out and no --key.
    const QStringList outputs =
        row.arguments.contains("--list-pairs") ? QStringList{} : QStringList{"--out", "out", "--key", "key.csv"};
    const BatchRun run = Run(outputs + row.arguments);
    EXPECT_EQ(run.exitCode, 2) << row.message;
    // The whole of standard error is compared: the message after the program's name, then the hint
    // at the help, each on a line of its own.
    EXPECT_EQ(run.err.toStdString(), "kestrune-batch: " + row.message + "\n" + usage_messages::SeeHelp() + "\n");
    EXPECT_TRUE(run.out.isEmpty());
  }
  // Looked at once after all the rows, so a directory "out" or a key left by any one of them fails
  // the test.
  EXPECT_TRUE(test::Entries(work.path()).isEmpty());
  // One pixel more each way and the cell fits.
  const BatchRun fits = Run({"--out", "out", "--size", "268x392", "--glyph-size", "256"});
  EXPECT_EQ(fits.exitCode, 0) << fits.err.toStdString();
  // Without --count one page is made, and without --answers it has no second file.
  EXPECT_EQ(test::Entries(Out()).size(), 1);
}

}  // namespace
}  // namespace kestrune
