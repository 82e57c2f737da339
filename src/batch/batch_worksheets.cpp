#include "batch_worksheets.h"

#include <memory>

#include "puzzle/page_source.h"
#include "sheet_pictures.h"
#include "worksheets/sheet_layout.h"
#include "worksheets/sheet_picture.h"
#include "worksheets/worksheets.h"

namespace kestrune {

bool WriteWorksheetPdf(const BatchPlan& plan, const WorksheetSettings& settings, int jobs,
                       const PdfOutput::Write& write, const std::function<void(std::size_t done)>& sheetDone,
                       const std::function<bool()>& stopRequested) {
  const auto count = static_cast<std::size_t>(plan.count);
  // The answers show the pages again: each is drawn anew rather than kept
  // from its sheet, so that memory stays that of a few pages however many.
  const std::size_t pictures = settings.answers ? 2 * count : count;
  Worksheets sheets(settings, write);
  SheetPictures made(pictures, plan.pairs.DrawsOnAnyThread() ? jobs : 0, [&plan, count](std::size_t item) {
    const BatchPage page = plan.Page(item % count);
    // Read from the page's row strips, whose repeated lines are made 1-bit once.
    const std::unique_ptr<PageSource> source =
        plan.pairs.Drawing(page.pair).Source(plan.size.width, plan.size.height, page.plan);
    return SheetPicture(source->Width(), source->Height(),
                        [&source](int y, QRgb* scratch) { return source->Line(y, scratch); });
  });
  std::size_t done = 0;
  for (std::size_t item = 0; item < pictures && !sheets.Failed(); ++item) {
    if (stopRequested()) return false;
    const QImage picture = made.Take(item);
    if (item < count) {
      sheets.AddPuzzle(picture);
      sheetDone(++done);
      continue;
    }
    const std::size_t index = item - count;
    const BatchPage page = plan.Page(index);
    sheets.AddAnswer(picture, page.plan, plan.pairs.Drawing(page.pair).Texts());
    const bool sheetFull = (index + 1) % sheet_layout::kAnswersPerSheet == 0;
    if (sheetFull || index + 1 == count) sheetDone(++done);
  }
  sheets.Finish();
  return true;
}

}  // namespace kestrune
