#include "batch_pages.h"

#include "batch_runner.h"
#include "puzzle/save_jpeg.h"

namespace kestrune {

void MakeBatchPages(const BatchPlan& plan, int jobs, const std::function<void(std::size_t done)>& pageDone) {
  const PageWork work{
      [&](std::size_t index) {
        const BatchPage& page = plan.pages[index];
        return plan.pairs.Drawing(page.pair).Compose(plan.size, plan.size, page.plan);
      },
      plan.pairs.DrawOnAnyThread(),
      [&](std::size_t index, const QImage& page) { SaveJpeg(page, plan.pages[index].path); },
  };
  RunPages(plan.pages.size(), jobs, work, pageDone);
}

}  // namespace kestrune
