#pragma once

#include <QFont>
#include <QImage>
#include <cstddef>
#include <functional>
#include <optional>

#include "batch_plan.h"
#include "puzzle/puzzle_stamps.h"

namespace kestrune {

// How the pages of a batch get their texts. The platform does not promise that
// text can be drawn outside the GUI thread, so the texts are drawn once, here,
// into stamps that any thread can put on a page. Texts that do not stamp
// exactly are drawn with the font, page by page, on the calling thread.
struct BatchDrawing {
  QFont font;
  std::optional<PuzzleStamps> stamps;
};

BatchDrawing MakeBatchDrawing(const BatchPlan& plan, const QFont& font);

// Page `index` of the plan: the raster ResetPage and DrawPuzzle make from the
// page's random state. `pageBitmap` is the template for ResetPage where the
// page is drawn with the font.
QImage DrawBatchPage(const BatchPlan& plan, std::size_t index, const BatchDrawing& drawing,
                     QImage& pageBitmap);

// Draws and saves (SaveJpeg) every page of the plan on `jobs` threads.
// `pageDone(done)` reports progress on the calling thread. Throws the first
// failure's Error once all threads have stopped; pages already saved stay.
void MakeBatchPages(const BatchPlan& plan, const BatchDrawing& drawing, int jobs,
                    const std::function<void(std::size_t done)>& pageDone);

}  // namespace kestrune
