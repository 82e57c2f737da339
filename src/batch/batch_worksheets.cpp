#include "batch_worksheets.h"

#include "sheet_layout.h"
#include "worksheets.h"

namespace kestrune {

QByteArray MakeWorksheetPdf(const BatchPlan& plan, const PageDrawing& drawing, const WorksheetSettings& settings,
                            const std::function<void(std::size_t done)>& sheetDone) {
  Worksheets sheets(settings);
  std::size_t done = 0;
  for (const BatchPage& page : plan.pages) {
    sheets.AddPuzzle(drawing.Compose(plan.size, plan.size, page.plan), page.plan);
    sheetDone(++done);
  }
  QByteArray pdf = sheets.Finish();
  sheetDone(static_cast<std::size_t>(sheet_layout::SheetCount(static_cast<int>(plan.pages.size()), settings.answers)));
  return pdf;
}

}  // namespace kestrune
