#include "batch_pages.h"

#include "batch_runner.h"
#include "puzzle/save_jpeg.h"

namespace kestrune {

void MakeBatchPages(const BatchPlan& plan, const PageDrawing& drawing, int jobs,
                    const std::function<void(std::size_t done)>& pageDone) {
  const PageWork work{
      [&](std::size_t index) { return drawing.Source(plan.size, plan.size, plan.pages[index].plan); },
      drawing.DrawsOnAnyThread(),
      [&](std::size_t index, const PageSource& page) {
        // Each worker's own, kept page after page.
        thread_local JpegEncoder encoder;
        SaveJpeg(page, plan.pages[index].path, encoder);
      },
  };
  RunPages(plan.pages.size(), jobs, work, pageDone);
}

}  // namespace kestrune
