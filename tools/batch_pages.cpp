/*
 * Turns a batch plan into saved JPEG pages. MakeBatchDrawing prepares the texts once;
 * MakeBatchPages then hands RunPages one function to draw a page and one to save it, with the
 * number of jobs.
 */
#include "batch_pages.h"

#include "batch_runner.h"
#include "puzzle/puzzle_page.h"
#include "puzzle/save_jpeg.h"

namespace kestrune {

BatchDrawing MakeBatchDrawing(const BatchPlan& plan, const QFont& font) {
  const QImage pageLike(1, 1, kPageFormat);
  return {font, MakePuzzleStamps(plan.texts, font, pageLike)};
}

QImage DrawBatchPage(const BatchPlan& plan, std::size_t index, const BatchDrawing& drawing,
                     QImage& pageBitmap) {
  const BatchPage& planned = plan.pages.at(index);
  if (drawing.stamps) return ComposePuzzlePage(plan.size, plan.size, planned.puzzle, *drawing.stamps);
  QImage page = ResetPage(pageBitmap, plan.size, plan.size);
  // Starting from the page's stored state makes its result independent of the order pages are
  // drawn in.
  RandomSource random(planned.randomState);
  DrawPuzzle(page, plan.texts, random, drawing.font);
  return page;
}

void MakeBatchPages(const BatchPlan& plan, const BatchDrawing& drawing, int jobs,
                    const std::function<void(std::size_t done)>& pageDone) {
  // The has_value flag tells RunPages whether pages may be drawn off the calling thread.
  const PageWork work{
      [&](std::size_t index, QImage& pageBitmap) {
        return DrawBatchPage(plan, index, drawing, pageBitmap);
      },
      drawing.stamps.has_value(),
      [&](std::size_t index, const QImage& page) { SaveJpeg(page, plan.pages[index].path); },
  };
  RunPages(plan.pages.size(), jobs, work, pageDone);
}

}  // namespace kestrune
