#include "batch_pages.h"

#include "puzzle/save_jpeg.h"

namespace kestrune {

PagesMade MakeBatchPages(const BatchPlan& plan, const PageDrawing& drawing, int jobs, ExistingFile existing,
                         const std::function<void(std::size_t done)>& pageDone,
                         const std::function<bool()>& stopRequested) {
  const PageWork work{
      [&](std::size_t index) { return drawing.Compose(plan.size, plan.size, plan.Page(index).plan); },
      drawing.DrawsOnAnyThread(),
      [&](std::size_t index, const QImage& page) { SaveJpeg(page, plan.Page(index).path, existing); },
  };
  return RunPages(static_cast<std::size_t>(plan.count), jobs, work, pageDone, stopRequested);
}

}  // namespace kestrune
