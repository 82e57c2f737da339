// A batch's worksheets drawn in parts on several threads, against the same
// PDF drawn on one thread, read back through poppler.
#include "batch/batch_worksheets.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>

#include "puzzle/page_drawing.h"
#include "puzzle/page_font.h"
#include "support/files.h"
#include "support/poppler.h"
#include "support/qstring_printer.h"
#include "worksheets/sheet_layout.h"

namespace kestrune {
namespace {

constexpr std::int32_t kPuzzles = 70;  // more than one part holds on two workers

// The plan is made once per test and both PDFs are drawn from it, so the current time in it cannot
// make them differ.
BatchPlan PlanOf(const PageDrawing& drawing) {
  BatchOptions options;
  options.count = kPuzzles;
  options.size = 64;
  options.texts = drawing.Texts();
  // Only the PDF is wanted; no page files belong to this plan.
  options.writePages = false;
  return PlanBatch(options, 11, QDateTime::currentDateTime(), drawing);
}

class BatchWorksheetsTest : public testing::Test {
 protected:
  // The PDF drawn with `jobs`, its sheets' progress in `progress`; empty when stopped.
  QString Pdf(
      int jobs, const QString& name, std::vector<std::size_t>& progress,
      const std::function<bool()>& stop = [] { return false; }) const {
    QByteArray bytes;
    const bool finished = WriteWorksheetPdf(
        plan, {}, jobs, [&bytes](const char* data, qint64 size) { bytes.append(data, size); },
        [&progress](std::size_t done) { progress.push_back(done); }, stop);
    // False means the stop was obeyed. The bytes collected so far are dropped, and the empty path
    // is how the caller learns of it.
    if (!finished) return {};
    const QString path = directory.filePath(name);
    // EXPECT, not ASSERT: a fatal assertion returns without a value and does not compile in a
    // function that returns one.
    EXPECT_TRUE(test::WriteAll(path, bytes));
    return path;
  }

  QTemporaryDir directory;
  PageDrawing drawing{{"ぬ", "め"}, PageFont(96)};
  // Must stay declared after drawing: members are initialised in order of declaration, and PlanOf
  // reads it.
  BatchPlan plan = PlanOf(drawing);
};

TEST_F(BatchWorksheetsTest, DrawnOnSeveralThreadsThePdfIsTheOneDrawnOnOne) {
  std::vector<std::size_t> oneProgress;
  std::vector<std::size_t> partsProgress;
  const QString one = Pdf(1, "one.pdf", oneProgress);
  const QString parts = Pdf(2, "parts.pdf", partsProgress);
  const auto sheets = static_cast<std::size_t>(sheet_layout::SheetCount(kPuzzles, true));
  for (const std::vector<std::size_t>* progress : {&oneProgress, &partsProgress}) {
    // back() on an empty vector is undefined, so this check has to be fatal.
    ASSERT_FALSE(progress->empty());
    EXPECT_TRUE(std::is_sorted(progress->begin(), progress->end()));
    EXPECT_EQ(progress->back(), sheets);
  }
  ASSERT_EQ(test::PdfInfoField(parts, "Pages"), QString::number(sheets));

  // Every picture once, drawn again by its answer; the sheets where the parts meet as the whole's.
  const std::vector<test::PdfImageUse> uses = test::PdfImageUses(parts);
  const std::vector<QImage> images = test::PdfImages(parts, 1, static_cast<int>(sheets));
  EXPECT_EQ(images, test::PdfImages(one, 1, static_cast<int>(sheets)));
  // 70 puzzles give 140 uses: each picture appears once as a puzzle and once with the answers, in
  // the same order.
  ASSERT_EQ(uses.size(), 2u * kPuzzles);
  ASSERT_EQ(images.size(), 2u * kPuzzles);
  for (std::size_t i = 0; i < kPuzzles; ++i) {
    SCOPED_TRACE("puzzle " + std::to_string(i + 1));
    // Both uses name one object in the PDF, so the picture is stored once even when its two sheets
    // come from different parts.
    EXPECT_EQ(uses[i].object, uses[i + kPuzzles].object);
    // QImage's comparison takes the format into account, so the extracted image is converted
    // first. The match is exact, pixel for pixel.
    EXPECT_EQ(images[i].convertToFormat(QImage::Format_RGB32),
              drawing.Compose(plan.size.width, plan.size.height, plan.Page(i).plan));
  }
  // Neighbours such as 32 and 33 show both sides of a join. The list is tied to kPuzzles and needs
  // another look when that changes.
  for (const int sheet : {1, 32, 33, 40, 41, 70, 71, 74, 75, 76, 79}) {
    SCOPED_TRACE("sheet " + std::to_string(sheet));
    EXPECT_EQ(test::PdfSheetText(parts, sheet), test::PdfSheetText(one, sheet));
    const QImage drawn = test::RenderPdfSheet(parts, sheet, 20);
    // Two failed renderings would both be null and compare equal.
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn, test::RenderPdfSheet(one, sheet, 20));
  }
}

TEST_F(BatchWorksheetsTest, AStopBetweenPartsEndsTheDocumentUnfinished) {
  std::vector<std::size_t> progress;
  // Counts how often the writer asks; from the 61st time on the answer is to stop.
  int asked = 0;
  EXPECT_TRUE(Pdf(2, "stopped.pdf", progress, [&asked] { return ++asked > 60; }).isEmpty());
  // A run stopped before any progress was reported counts as 0 sheets.
  EXPECT_LT(progress.empty() ? 0 : progress.back(), static_cast<std::size_t>(sheet_layout::SheetCount(kPuzzles, true)));
}

}  // namespace
}  // namespace kestrune
