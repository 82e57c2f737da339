// The options that choose a page's shape, file format, quality, font and
// answer pages: what they take, what they refuse, and the names they give.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cerrno>

#include "batch/batch_options.h"
#include "batch/batch_plan.h"
#include "cli/batch_arguments.h"
#include "cli/usage_messages.h"
#include "errors/usage_error.h"
#include "files/file_messages.h"
#include "files/free_second.h"
#include "files/taken_names.h"
#include "puzzle/page_drawing.h"
#include "support/files.h"
#include "support/qstring_printer.h"

namespace kestrune {
namespace {

BatchOptions Read(QStringList arguments) {
  arguments.prepend("kestrune-batch");
  return ParseBatchArguments(arguments, 4).options;
}

std::string Refusal(const QStringList& arguments) {
  try {
    Read(arguments);
  } catch (const UsageError& error) {
    return error.what();
  }
  return "";
}

TEST(PageOptions, SizesAreASideOrWidthByHeightWithinTheBounds) {
  const struct {
    const char* value;
    PageShape shape;
  } taken[] = {
      {"64", {64, 64}},        {"8192", {8192, 8192}},  {"768", {768, 768}}, {"1080x1920", {1080, 1920}},
      {"64x8192", {64, 8192}}, {"8192x64", {8192, 64}},
  };
  for (const auto& row : taken) EXPECT_EQ(Read({"--size", row.value}).size, row.shape) << row.value;
  EXPECT_EQ(Read({}).size, PageShape(512, 512));
  for (const char* refused : {"63", "8193", "0", "0x5", "10x", "x10", "x", "", "63x100", "100x8193", "+512", " 512",
                              "512 ", "-64", "1e3", "512x512x2", "512X512", "512*512", "99999999999"}) {
    EXPECT_EQ(Refusal({"--size", refused}), usage_messages::BadSize(refused)) << '"' << refused << '"';
  }
}

TEST(PageOptions, FormatQualityAndGlyphSizeTakeTheirRangesOnly) {
  const BatchOptions defaults = Read({});
  EXPECT_EQ(defaults.format, PictureFormat::kJpeg);
  EXPECT_EQ(defaults.quality, 85);
  EXPECT_TRUE(defaults.font.IsDefault());
  EXPECT_FALSE(defaults.answerPages);
  EXPECT_EQ(Read({"--format", "png"}).format, PictureFormat::kPng);
  EXPECT_EQ(Read({"--format", "jpeg", "--quality", "1"}).quality, 1);
  EXPECT_EQ(Read({"--quality", "100"}).quality, 100);
  EXPECT_EQ(Read({"--glyph-size", "8"}).font.pixelSize, 8);
  EXPECT_EQ(Read({"--glyph-size", "256", "--font", "IPAMincho"}).font.family, "IPAMincho");
  EXPECT_EQ(Read({"--font", QString(256, u'M')}).font.family, QString(256, u'M'));
  EXPECT_TRUE(Read({"--answers"}).answerPages);
  const struct {
    QStringList arguments;
    std::string message;
  } cases[] = {
      {{"--format", "gif"}, usage_messages::BadFormat("gif")},
      {{"--format", "gif"}, usage_messages::BadFormat("gif")},
      {{"--quality", "0"}, usage_messages::BadQuality("0")},
      {{"--quality", "101"}, usage_messages::BadQuality("101")},
      {{"--quality", "85.5"}, usage_messages::BadQuality("85.5")},
      {{"--format", "png", "--quality", "90"}, usage_messages::QualityWithPng()},
      {{"--glyph-size", "7"}, usage_messages::BadGlyphSize("7")},
      {{"--glyph-size", "257"}, usage_messages::BadGlyphSize("257")},
      {{"--glyph-size", "16px"}, usage_messages::BadGlyphSize("16px")},
      {{"--answers", "--pdf", "sheets.pdf"}, usage_messages::AnswersWithoutPages()},
      {{"--font", ""}, usage_messages::BadFontFamily(256)},
      {{"--font", QString(257, u'M')}, usage_messages::BadFontFamily(256)},
  };
  for (const auto& row : cases) EXPECT_EQ(Refusal(row.arguments), row.message) << row.arguments.join(' ').toStdString();
  EXPECT_EQ(Refusal({"--answers", "--pdf", "sheets.pdf", "--out", "pages"}), "");
}

TEST(PageOptions, ThePairListIsDrawnInTheChosenFont) {
  const BatchCommand command =
      ParseBatchArguments({"kestrune-batch", "--list-pairs", "--font", "IPAMincho", "--glyph-size", "30"}, 4);
  ASSERT_EQ(command.action, BatchAction::ListPairs);
  EXPECT_EQ(command.pairList.font.family, "IPAMincho");
  EXPECT_EQ(command.pairList.font.pixelSize, 30);
}

BatchPlan PlanIn(const QString& directory, PictureFormat format, bool answers, std::int32_t count) {
  BatchOptions options;
  options.count = count;
  options.outDirectory = directory;
  options.format = format;
  options.answerPages = answers;
  options.texts = {"ぬ", "め"};
  return PlanBatch(options, 1, QDateTime(QDate(2026, 3, 3), QTime(9, 5, 7)), PageDrawing(options.texts, PageFont(96)));
}

TEST(PageOptions, AnswerPagesAreNamedBesideTheirPages) {
  const struct {
    PictureFormat format;
    std::int32_t count;
    std::size_t index;
    const char* page;
    const char* answer;
  } cases[] = {
      {PictureFormat::kJpeg, 1, 0, "out/kestrune0303090507.jpg", "out/kestrune0303090507-answer.jpg"},
      {PictureFormat::kPng, 1, 0, "out/kestrune0303090507.png", "out/kestrune0303090507-answer.png"},
      {PictureFormat::kPng, 12, 11, "out/kestrune0303090507-0012.png", "out/kestrune0303090507-0012-answer.png"},
  };
  for (const auto& row : cases) {
    const BatchPlan plan = PlanIn("out", row.format, true, row.count);
    EXPECT_EQ(plan.Page(row.index).path, row.page);
    EXPECT_EQ(plan.Page(row.index).answerPath, row.answer);
    EXPECT_EQ(PlanIn("out", row.format, false, row.count).Page(row.index).answerPath, "");
  }
}

// A name taken among the answer pages' moves the batch to the next free
// second like a page's; a name of the other format, or an answer name
// without answer pages, does not.
TEST(PageOptions, TakenAnswerNamesMoveTheBatchOn) {
  const struct {
    const char* what;
    PictureFormat format;
    bool answers;
    const char* taken;
    const char* named;  // empty: the batch keeps its second
  } cases[] = {
      {"an answer page's name", PictureFormat::kPng, true, "kestrune0303090507-0002-answer.png",
       "kestrune0303090507-0002-answer.png"},
      {"a page before an answer", PictureFormat::kJpeg, true, "kestrune0303090507-0003.jpg",
       "kestrune0303090507-0003.jpg"},
      {"an answer name without answers", PictureFormat::kPng, false, "kestrune0303090507-0002-answer.png", ""},
      {"the other format's page", PictureFormat::kPng, true, "kestrune0303090507-0002.jpg", ""},
      {"the other format's answer", PictureFormat::kJpeg, true, "kestrune0303090507-0002-answer.png", ""},
      {"an answer past the count", PictureFormat::kPng, true, "kestrune0303090507-0004-answer.png", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    QTemporaryDir directory;
    ASSERT_TRUE(test::WriteAll(QDir(directory.path()).filePath(row.taken), "older"));
    const BatchPlan plan = PlanIn(directory.path(), row.format, row.answers, 3);
    EXPECT_EQ(FreeStartTime(plan.Names(), {}), *row.named == '\0' ? plan.startTime : plan.startTime.addSecs(1));
  }
  // A directory can never be replaced by an answer page.
  QTemporaryDir directory;
  const BatchPlan plan = PlanIn(directory.path(), PictureFormat::kPng, true, 3);
  ASSERT_TRUE(QDir().mkdir(plan.AnswerPath(0)));
  std::string message;
  try {
    CheckNamesFree(plan.Names(), {}, true);
  } catch (const UsageError& error) {
    message = error.what();
  }
  EXPECT_EQ(message, file_messages::CannotCreate(plan.AnswerPath(0), EISDIR));
}

// What a killed run may have left is cleaned for the pages of either format
// and the answer pages, and for nothing else.
TEST(PageOptions, AnswerAndPngPagesAreTheBatchsFiles) {
  const struct {
    const char* name;
    bool batchs;
  } cases[] = {
      {"kestrune0303090507.jpg", true},
      {"kestrune0303090507.png", true},
      {"kestrune0303090507-0001.png", true},
      {"kestrune0303090507-answer.jpg", true},
      {"kestrune0303090507-0012-answer.png", true},
      {"kestrune0303090507-answer-answer.png", false},
      {"kestrune0303090507-0012-answer.gif", false},
      {"kestrune0303090507-0012-Answer.png", false},
      {"kestrune0303090507-answer", false},
      {"kestrune0303090507-0001.png.kestrune-Ab12Cd", false},
      {"key.png", false},
  };
  for (const auto& row : cases) EXPECT_EQ(IsBatchFileName(row.name), row.batchs) << row.name;
}

}  // namespace
}  // namespace kestrune
