#include "batch_worksheets.h"

#include "worksheets/sheet_layout.h"
#include "worksheets/worksheets.h"

namespace kestrune {

std::optional<QByteArray> MakeWorksheetPdf(const BatchPlan& plan, const WorksheetSettings& settings,
                                           const std::function<void(std::size_t done)>& sheetDone,
                                           const std::function<bool()>& stopRequested) {
  const auto count = static_cast<std::size_t>(plan.count);
  const auto raster = [&](const BatchPage& page) {
    return plan.pairs.Drawing(page.pair).Compose(plan.size.width, plan.size.height, page.plan);
  };
  Worksheets sheets(settings);
  std::size_t done = 0;
  for (std::size_t index = 0; index < count; ++index) {
    if (stopRequested()) return std::nullopt;
    sheets.AddPuzzle(raster(plan.Page(index)));
    sheetDone(++done);
  }
  if (settings.answers) {
    // Each page is drawn again rather than kept from its sheet, so that the
    // memory stays that of one page however many there are.
    for (std::size_t index = 0; index < count; ++index) {
      if (stopRequested()) return std::nullopt;
      const BatchPage page = plan.Page(index);
      sheets.AddAnswer(raster(page), page.plan);
      const bool sheetFull = (index + 1) % sheet_layout::kAnswersPerSheet == 0;
      if (sheetFull || index + 1 == count) sheetDone(++done);
    }
  }
  return sheets.Finish();
}

}  // namespace kestrune
