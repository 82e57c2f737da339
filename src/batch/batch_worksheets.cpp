#include "batch_worksheets.h"

#include <memory>

#include "pictures_ahead.h"
#include "png/one_bit_png.h"
#include "png/png_encoder.h"
#include "puzzle/page_source.h"
#include "worksheets/sheet_layout.h"
#include "worksheets/sheet_picture.h"
#include "worksheets/worksheets.h"

namespace kestrune {

bool WriteWorksheetPdf(const BatchPlan& plan, const WorksheetSettings& settings, int jobs,
                       const PdfOutput::Write& write, const std::function<void(std::size_t done)>& sheetDone,
                       const std::function<bool()>& stopRequested) {
  const auto count = static_cast<std::size_t>(plan.count);
  // The answers show the pages again. A page of black and white is
  // compressed on a worker, once, and its answer refers to its puzzle's image
  // object; any other page is drawn anew for its answer rather than kept
  // from its sheet, so that memory stays that of a few pages however many.
  const std::size_t pictures = settings.answers ? 2 * count : count;
  Worksheets sheets(settings, write);
  PicturesAhead made(pictures, plan.pairs.DrawsOnAnyThread() ? jobs : 0, [&plan, count](std::size_t item) {
    thread_local OneBitPng compressor;
    const BatchPage page = plan.Page(item % count);
    // Read from the page's row strips, whose repeated lines are made 1-bit once.
    const std::unique_ptr<PageSource> source =
        plan.pairs.Drawing(page.pair).Source(plan.size.width, plan.size.height, page.plan);
    MadePicture picture;
    if (item >= count && PngPixelsOf(*source) == PngPixels::kBlackAndWhite) return picture;
    if (item < count && compressor.Compress(*source, picture.compressed.rows)) {
      picture.compressed.width = source->Width();
      picture.compressed.height = source->Height();
      return picture;
    }
    picture.image = SheetPicture(source->Width(), source->Height(),
                                 [&source](int y, QRgb* scratch) { return source->Line(y, scratch); });
    return picture;
  });
  std::size_t done = 0;
  for (std::size_t item = 0; item < pictures && !sheets.Failed(); ++item) {
    if (stopRequested()) return false;
    const MadePicture picture = made.Take(item);
    if (item < count) {
      if (picture.image.isNull()) {
        sheets.AddPuzzle(picture.compressed);
      } else {
        sheets.AddPuzzle(picture.image);
      }
      sheetDone(++done);
      continue;
    }
    const std::size_t index = item - count;
    const BatchPage page = plan.Page(index);
    if (picture.image.isNull()) {
      sheets.AddAnswer(page.plan, plan.pairs.Drawing(page.pair).Texts());
    } else {
      sheets.AddAnswer(picture.image, page.plan, plan.pairs.Drawing(page.pair).Texts());
    }
    const bool sheetFull = (index + 1) % sheet_layout::kAnswersPerSheet == 0;
    if (sheetFull || index + 1 == count) sheetDone(++done);
  }
  sheets.Finish();
  return true;
}

}  // namespace kestrune
