#include "batch_worksheets.h"

#include "sheet_layout.h"
#include "worksheets.h"

namespace kestrune {

QByteArray MakeWorksheetPdf(const BatchPlan& plan, const WorksheetSettings& settings,
                            const std::function<void(std::size_t done)>& sheetDone) {
  const auto page = [&](const BatchPage& batchPage) {
    return plan.pairs.Drawing(batchPage.pair).Compose(plan.size, plan.size, batchPage.plan);
  };
  Worksheets sheets(settings);
  std::size_t done = 0;
  for (const BatchPage& batchPage : plan.pages) {
    sheets.AddPuzzle(page(batchPage));
    sheetDone(++done);
  }
  if (settings.answers) {
    // Each page is drawn again rather than kept from its sheet, so that the
    // memory stays that of one page however many there are.
    for (std::size_t index = 0; index < plan.pages.size(); ++index) {
      sheets.AddAnswer(page(plan.pages[index]), plan.pages[index].plan);
      const bool sheetFull = (index + 1) % sheet_layout::kAnswersPerSheet == 0;
      if (sheetFull || index + 1 == plan.pages.size()) sheetDone(++done);
    }
  }
  return sheets.Finish();
}

}  // namespace kestrune
